// A language file and the colour markup of each of its texts.
#include "Fuzz.h"
#include "engine/base/Log.h"
#include "engine/ui/TextElement.h"
#include "screens/LanguageFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Capture quiet;
    const std::string text = Text(data, size);
    const auto read = LanguageFiles::Read(engine::TextFile{"lang/Fuzz.json", text});
    if (read)
        for (const LocalizationItem& item : read->items)
            engine::TextElement::ParseColorRuns(item.value, engine::Color{1, 1, 1, 1});
    // The markup on its own too: the texts a player's name is escaped into.
    engine::TextElement::ParseColorRuns(text, engine::Color{0, 0, 0, 1});
    return 0;
}
