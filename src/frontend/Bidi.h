#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The order in which one line's letters are drawn from left to right, for lines that mix
// right-to-left scripts (Hebrew, Arabic) with numbers and left-to-right text. A reduced form of
// the usual bidirectional rules: the line's direction is that of its first strong letter;
// numbers (with the separators and signs that join them) read left to right; spaces and
// punctuation between two runs of one direction take it, others the line's; runs are then
// reversed by level, a combining mark staying after its letter, and brackets in right-to-left
// runs are mirrored.
//
// Not done: explicit embeddings and isolates (their marks are taken out before), bracket
// pairing, and the finer number rules (Arabic-Indic digits read as European ones).
struct Bidi {
    // Whether any letter of `text` is right to left: other lines are drawn as they are.
    static bool HasRightToLeft(std::u32string_view text);
    // Indices into `line`, in drawing order; `levels` are the line's Levels.
    static std::vector<size_t> VisualOrder(std::u32string_view line);
    static std::vector<size_t> VisualOrder(std::u32string_view line,
                                           const std::vector<int>& levels);
    // `line` in drawing order, with mirrored brackets.
    static std::u32string Visual(std::u32string_view line);
    // The bracket that faces the other way ('(' for ')'); others as they are.
    static char32_t Mirrored(char32_t c);
    // Each code point's level: an odd one is drawn right to left.
    static std::vector<int> Levels(std::u32string_view line);
};

}  // namespace frontend
