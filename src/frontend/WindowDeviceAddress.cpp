#include <algorithm>
#include <cctype>

#include "frontend/WindowDevice.h"

// Which addresses the device opens: the same rule on the desktop and in the browser.
namespace frontend {

bool WindowDevice::IsWebAddress(const std::string& address) {
    std::string lower = address.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool web = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    const bool plain = std::none_of(address.begin(), address.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7f;  // no spaces or control characters to split on
    });
    return web && plain && address.size() > lower.find("//") + 2;
}

}  // namespace frontend
