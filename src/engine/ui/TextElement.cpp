/*
 * Splits colour markup into runs of plain text, and escapes plain text so that the parser gives it
 * back unchanged. The parser walks the string once, gathering characters in `current` and flushing
 * them whenever the top of the colour stack is about to change.
 */
#include "engine/ui/TextElement.h"

namespace engine {

namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

struct Entity {
    std::string_view text;
    char character;
};
constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
}  // namespace

std::vector<TextRun> TextElement::ParseColorRuns(std::string_view markup, Color base) {
    std::vector<TextRun> runs;
    // The base colour is never popped, so back() is always valid; a closing tag with nothing open
    // is kept as text.
    std::vector<Color> colors{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Text in the last run's colour joins that run, so neighbouring runs differ in colour.
        if (!runs.empty() && runs.back().color == colors.back()) {
            runs.back().text += current;
        } else {
            runs.push_back({current, colors.back()});
        }
        current.clear();
    };

    size_t i = 0;
    while (i < markup.size()) {
        const std::string_view rest = markup.substr(i);
        if (rest.starts_with(kOpen)) {
            const size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                if (auto c = Color::FromHex(rest.substr(kOpen.size(), end - kOpen.size()))) {
                    flush();
                    colors.push_back(*c);
                    i += end + 1;
                    continue;
                }
            }
        } else if (rest.starts_with(kClose) && colors.size() > 1) {
            flush();
            colors.pop_back();
            i += kClose.size();
            continue;
        } else if (rest.front() == '&') {
            bool decoded = false;
            for (const Entity& e : kEntities) {
                if (rest.starts_with(e.text)) {
                    // The decoded character is not scanned again, so it can't open a tag or start
                    // another entity.
                    current += e.character;
                    i += e.text.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        // Anything not recognised, such as a tag whose colour does not parse or a lone ampersand,
        // stays in the text.
        current += rest.front();
        ++i;
    }
    flush();
    return runs;
}

std::string TextElement::EscapeMarkup(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        // A '>' needs no escape: it only matters to the parser after an opening tag.
        if (c == '<') {
            out += "&lt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
