#include "frontend/UiFonts.h"

#include <filesystem>
#include <string>

#include "engine/base/Log.h"

namespace frontend {

namespace {
// Latin with its supplements, Greek, Cyrillic, and the punctuation and symbols texts use.
const ImWchar kRanges[] = {
    0x0020, 0x024F,  // Basic Latin, Latin-1, Latin Extended-A and -B
    0x0370, 0x03FF,  // Greek and Coptic
    0x0400, 0x052F,  // Cyrillic and its supplement
    0x1E00, 0x1EFF,  // Latin Extended Additional
    0x2000, 0x206F,  // General Punctuation
    0x20A0, 0x20CF,  // Currency
    0x2190, 0x21FF,  // Arrows
    0x2600, 0x26FF,  // Miscellaneous Symbols
    0x2700, 0x27BF,  // Dingbats (check marks)
    0,
};

ImFont* AddFont(ImFontAtlas& atlas, const char* file, float size) {
    const std::string path = std::string{ISLANDS_FONTS_DIR} + "/" + file;
    if (!std::filesystem::exists(path)) {
        engine::Log::Error("font missing: " + path);
        return nullptr;
    }
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    return atlas.AddFontFromFileTTF(path.c_str(), size, &config, kRanges);
}
}  // namespace

bool UiFonts::Load() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    text_ = AddFont(atlas, "DejaVuSans-Bold.ttf", kBakedSize);
    // The browser build leaves the debug overlay's font out of its download.
    if (*ISLANDS_DEBUG_FONT) debug_ = AddFont(atlas, ISLANDS_DEBUG_FONT, 18.0f);
    if (!text_) text_ = atlas.AddFontDefault();
    if (!debug_) debug_ = text_;
    return text_ != nullptr;
}

}  // namespace frontend
