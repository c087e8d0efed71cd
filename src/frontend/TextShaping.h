#pragma once

#include <string>
#include <string_view>

namespace frontend {

// Puts letters into the shapes that a font without shaping tables draws right, keeping the
// order they were typed in: Arabic letters take their joining forms (isolated, initial, medial,
// final, from the presentation-form blocks) and lam before alef becomes one ligature; the
// Devanagari short i, typed after its consonant cluster, is moved in front of it. Joiner and
// direction marks, which the font would draw as boxes, are used and left out.
//
// Not done: conjuncts and other ligatures of Indic scripts, Arabic letters outside the
// presentation forms (they stay in their isolated shape), and mark positioning beyond the font's
// own offsets.
struct TextShaping {
    static std::u32string Shape(std::u32string_view text);
    // Whether `text` holds anything Shape changes.
    static bool Needed(std::u32string_view text);
};

}  // namespace frontend
