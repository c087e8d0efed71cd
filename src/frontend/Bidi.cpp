/*
 * Lays out one line of mixed left-to-right and right-to-left text for drawing from left to right.
 * Each character gets a type from its code point, Levels settles those types in several passes
 * into a level of 0, 1 or 2, and VisualOrder reverses runs by level to get the order on screen.
 * Visual joins the two and swaps brackets at odd levels. No state is kept between calls, and
 * levels and orders refer to positions in the line passed in.
 */
#include "frontend/Bidi.h"

#include <algorithm>

#include "frontend/Utf32.h"

namespace frontend {

namespace {
// L and R are strong and set direction; the others depend on their neighbours. By the end of
// Levels' passes only L, R and EN are left.
enum class Type { L, R, EN, CS, ET, WS, ON, NSM };

bool RightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

// Used both for typing and for clustering in VisualOrder, so a change here affects both.
bool Mark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 ||
           c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || Utf32::ArabicMark(c) ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F && c != 0x093D) ||
           (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963 || c == 0x0E31 ||
           (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// The order of the tests matters: marks, Arabic digits and some signs lie inside the ranges of
// RightToLeft and would become R if that test came first.
Type TypeOf(char32_t c) {
    if (Mark(c)) return Type::NSM;
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) ||
        (c >= 0xFF10 && c <= 0xFF19))
        return Type::EN;
    if (c == '+' || c == '-' || c == '#' || c == '$' || c == '%' || c == 0x00B0 || c == 0x066A ||
        (c >= 0x00A2 && c <= 0x00A5) || (c >= 0x20A0 && c <= 0x20CF))
        return Type::ET;
    if (c == ',' || c == '.' || c == ':' || c == '/' || c == 0x00A0 || c == 0x060C || c == 0x066B ||
        c == 0x066C)
        return Type::CS;
    if (c == ' ' || c == '\t' || (c >= 0x2000 && c <= 0x200A) || c == 0x3000) return Type::WS;
    if (RightToLeft(c)) return Type::R;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Type::L;
    // Other punctuation and symbols: ASCII's, Latin-1's, general punctuation up to the
    // dingbats and arrows, CJK punctuation and the full-width forms of ASCII's.
    if (c < 0x80 || (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 ||
        (c >= 0x2010 && c <= 0x2BFF) || (c >= 0x3001 && c <= 0x303F) ||
        (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20))
        return Type::ON;
    return Type::L;
}
}  // namespace

// A test of ranges alone: Arabic digits on their own give true, though Levels may put them at
// level 0. Empty text gives false.
bool Bidi::HasRightToLeft(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), RightToLeft);
}

char32_t Bidi::Mirrored(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        case 0x00AB:
            return 0x00BB;
        case 0x00BB:
            return 0x00AB;
        case 0x2039:
            return 0x203A;
        case 0x203A:
            return 0x2039;
        default:
            return c;
    }
}

std::vector<int> Bidi::Levels(std::u32string_view line) {
    const size_t n = line.size();
    std::vector<Type> t(n);
    for (size_t i = 0; i < n; ++i) t[i] = TypeOf(line[i]);

    // The line's direction: its first strong letter's.
    Type base = Type::L;
    // Digits and punctuation don't decide, so a line such as "12 + 3" stays left to right.
    for (Type x : t)
        if (x == Type::L || x == Type::R) {
            base = x;
            break;
        }
    const int paragraph = base == Type::R ? 1 : 0;

    // A mark takes the type of what it marks.
    for (size_t i = 0; i < n; ++i)
        if (t[i] == Type::NSM) t[i] = i == 0 ? Type::ON : t[i - 1];
    // A separator between two digits, and signs next to digits, are part of the number.
    for (size_t i = 1; i + 1 < n; ++i)
        if (t[i] == Type::CS && t[i - 1] == Type::EN && t[i + 1] == Type::EN) t[i] = Type::EN;
    // A whole run of signs is settled at once: in "$5" the sign becomes EN, while a lone "-"
    // between spaces becomes ON.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != Type::ET) continue;
        size_t j = i;
        while (j < n && t[j] == Type::ET) ++j;
        const bool number = (i > 0 && t[i - 1] == Type::EN) || (j < n && t[j] == Type::EN);
        for (size_t k = i; k < j; ++k) t[k] = number ? Type::EN : Type::ON;
        i = j - 1;
    }
    for (Type& x : t)
        if (x == Type::CS || x == Type::ET) x = Type::ON;
    // A number after left-to-right text (or at the start of a left-to-right line) is part of it.
    Type strong = base;
    // In a right-to-left line this keeps "abc 12" together: were the number left as EN, the space
    // would take the line's direction and the number would land left of the word.
    for (Type& x : t) {
        if (x == Type::L || x == Type::R)
            strong = x;
        else if (x == Type::EN && strong == Type::L)
            x = Type::L;
    }
    // Spaces and punctuation between runs of one direction take it (numbers count as right to
    // left there); others take the line's.
    auto side = [](Type x) { return x == Type::EN ? Type::R : x; };
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != Type::WS && t[i] != Type::ON) continue;
        size_t j = i;
        while (j < n && (t[j] == Type::WS || t[j] == Type::ON)) ++j;
        const Type before = i > 0 ? side(t[i - 1]) : base;
        const Type after = j < n ? side(t[j]) : base;
        const Type take = before == after ? before : base;
        for (size_t k = i; k < j; ++k) t[k] = take;
        i = j - 1;
    }

    // Even levels read left to right, odd ones right to left. Numbers get 2 beside level 1 text,
    // so that their digits are turned twice and stay readable.
    std::vector<int> levels(n);
    for (size_t i = 0; i < n; ++i) {
        if (paragraph == 0)
            levels[i] = t[i] == Type::R ? 1 : t[i] == Type::EN ? 2 : 0;
        else
            levels[i] = t[i] == Type::R ? 1 : 2;
    }
    // Spaces at the end of the line sit at the line's level.
    for (size_t i = n; i-- > 0 && TypeOf(line[i]) == Type::WS;) levels[i] = paragraph;
    return levels;
}

std::vector<size_t> Bidi::VisualOrder(std::u32string_view line) {
    return VisualOrder(line, Levels(line));
}

// The levels must have one entry for each character of the line. A cluster moves by the level of
// its first character.
std::vector<size_t> Bidi::VisualOrder(std::u32string_view line, const std::vector<int>& levels) {
    // Clusters: a letter with the marks after it, reversed as one.
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size(); ++i)
        if (i == 0 || !Mark(line[i])) starts.push_back(i);
    std::vector<size_t> order(starts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // With no odd level, 99 keeps the loop below from running and the order stays as stored.
    int highest = 0, lowestOdd = 99;
    for (int l : levels) {
        highest = std::max(highest, l);
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    }
    // Levels 1 1 1 2 2 (two Hebrew letters, a space, "12") start as 0 1 2 3 4. Level 2 gives 0 1 2
    // 4 3, then level 1 turns the whole line into 3 4 2 1 0.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < order.size();) {
            if (levels[starts[order[i]]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels[starts[order[j]]] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    // Inside a cluster the stored order is kept, so marks still follow their letter.
    std::vector<size_t> out;
    out.reserve(line.size());
    for (size_t c : order) {
        const size_t end = c + 1 < starts.size() ? starts[c + 1] : line.size();
        for (size_t i = starts[c]; i < end; ++i) out.push_back(i);
    }
    return out;
}

// Reversal alone would leave brackets facing the wrong way: a "(" that opens right-to-left text is
// drawn at its right end, as ")".
std::u32string Bidi::Visual(std::u32string_view line) {
    const std::vector<int> levels = Levels(line);
    std::u32string out;
    for (size_t i : VisualOrder(line, levels))
        out.push_back(levels[i] % 2 == 1 ? Mirrored(line[i]) : line[i]);
    return out;
}

}  // namespace frontend
