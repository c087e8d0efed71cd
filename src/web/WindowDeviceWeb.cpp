// The device in the browser: vibration through the page's vibration call where the browser has
// one, the network from the browser's online state (as the headless device reads it), the
// language from the browser's list of the user's languages, and addresses opened
// in a new tab.
#include <emscripten.h>

#include <string>

#include "engine/base/Log.h"
#include "frontend/WindowDevice.h"
#include "platform/SystemLanguage.h"

namespace {

// clang-format off
EM_JS(int, islands_vibrate, (int ms), {
    return (typeof navigator.vibrate === "function" && navigator.vibrate(ms)) ? 1 : 0;
});
// The user's languages, most preferred first, one a line ("de-AT\nde\nen").
EM_JS(char*, islands_languages, (), {
    var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                  : [navigator.language || ""];
    return stringToNewUTF8(list.join(String.fromCharCode(10)));
});
EM_JS(void, islands_open_tab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener");
});
// clang-format on

}  // namespace

namespace frontend {

WindowDevice::WindowDevice(bool offline, std::string languageOverride) {
    local_.offline = offline;
    local_.languageOverride = std::move(languageOverride);
}

WindowDevice::~WindowDevice() = default;

void WindowDevice::Vibrate() {
    constexpr int kMilliseconds = 250;
    if (islands_vibrate(kMilliseconds)) return;
    engine::Log::Write("vibrate: no haptic device here");
}

platform::NetworkReachability WindowDevice::Reachability() const {
    return local_.Reachability();
}

std::string WindowDevice::SystemLanguage() const {
    if (!local_.languageOverride.empty()) return local_.SystemLanguage();
    char* list = islands_languages();
    std::string languages = list ? list : "";
    free(list);
    size_t begin = 0;
    while (begin <= languages.size()) {
        size_t end = languages.find('\n', begin);
        if (end == std::string::npos) end = languages.size();
        // "de-AT" as the browser writes it: the locale reader takes either separator.
        const std::string locale = languages.substr(begin, end - begin);
        if (!locale.empty()) {
            const std::string name = platform::LanguageNameOfLocale(locale);
            if (!name.empty() && name != "Unknown") return name;
        }
        begin = end + 1;
    }
    return "Unknown";
}

void WindowDevice::OpenUrl(const std::string& address) {
    if (!IsWebAddress(address)) {
        engine::Log::Error("Open refused, not a web address: " + address);
        return;
    }
    engine::Log::Write("Open " + address);
    islands_open_tab(address.c_str());
}

}  // namespace frontend
