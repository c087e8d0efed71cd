#include "engine/ui/InputField.h"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Without control characters, and cut to at most `limit` characters (0: no limit).
std::string Clean(std::string_view s, size_t limit) {
    std::string out;
    out.reserve(s.size());
    size_t characters = 0;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) continue;
        if (!IsContinuation(c)) {
            if (limit > 0 && characters == limit) break;
            ++characters;
        } else if (out.empty()) {
            continue;  // a stray continuation byte belongs to no character kept
        }
        out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

void InputField::SetText(std::string_view text) {
    text_ = Clean(text, characterLimit);
}

bool InputField::Type(std::string_view typed) {
    if (!Accepts()) return false;
    const std::string before = text_;
    std::string joined = text_;
    joined += typed;
    text_ = Clean(joined, characterLimit);
    return text_ != before;
}

bool InputField::Backspace() {
    if (!Accepts() || text_.empty()) return false;
    size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    text_.erase(cut);
    return true;
}

bool InputField::EndEdit() {
    if (!Accepts()) return false;
    // Listeners may change the text; each of them sees what the player entered.
    const std::string entered = text_;
    onEndEdit.Invoke(entered);
    return true;
}

}  // namespace engine
