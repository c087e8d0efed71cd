/*
 * Rewrites a string so that its letters look right when drawn one glyph per code point. Shape
 * first drops the direction marks, then replaces Arabic letters by the form their neighbours call
 * for, and last moves each Devanagari short i to the front of its cluster. The joining pass reads
 * the typed letters and writes to a second string, so a letter already replaced never confuses the
 * test of the next one. Needed scans for the characters that concern these passes and stops at the
 * first.
 */
#include "frontend/TextShaping.h"

#include <algorithm>
#include <iterator>

#include "frontend/Utf32.h"

namespace frontend {

namespace {
// The zeros carry the joining rules: without an initial form a letter does not join the one after
// it, without a final form it does not join the one before. Beh (0x0628) has all four forms, alef
// (0x0627) the isolated and final ones, hamza (0x0621) the isolated one alone.
struct Forms {
    char32_t letter, isolated, final, initial, medial;  // 0: the letter has no such form
};
// Every letter of the Arabic block with presentation forms, sorted by letter.
constexpr Forms kForms[] = {
    {0x0621, 0xFE80, 0, 0, 0},
    {0x0622, 0xFE81, 0xFE82, 0, 0},
    {0x0623, 0xFE83, 0xFE84, 0, 0},
    {0x0624, 0xFE85, 0xFE86, 0, 0},
    {0x0625, 0xFE87, 0xFE88, 0, 0},
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},
    {0x0627, 0xFE8D, 0xFE8E, 0, 0},
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},
    {0x0629, 0xFE93, 0xFE94, 0, 0},
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},
    {0x062F, 0xFEA9, 0xFEAA, 0, 0},
    {0x0630, 0xFEAB, 0xFEAC, 0, 0},
    {0x0631, 0xFEAD, 0xFEAE, 0, 0},
    {0x0632, 0xFEAF, 0xFEB0, 0, 0},
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},
    {0x0648, 0xFEED, 0xFEEE, 0, 0},
    {0x0649, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9},
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},
    {0x0671, 0xFB50, 0xFB51, 0, 0},
    {0x0677, 0xFBDD, 0, 0, 0},
    {0x0679, 0xFB66, 0xFB67, 0xFB68, 0xFB69},
    {0x067A, 0xFB5E, 0xFB5F, 0xFB60, 0xFB61},
    {0x067B, 0xFB52, 0xFB53, 0xFB54, 0xFB55},
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},
    {0x067F, 0xFB62, 0xFB63, 0xFB64, 0xFB65},
    {0x0680, 0xFB5A, 0xFB5B, 0xFB5C, 0xFB5D},
    {0x0683, 0xFB76, 0xFB77, 0xFB78, 0xFB79},
    {0x0684, 0xFB72, 0xFB73, 0xFB74, 0xFB75},
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},
    {0x0687, 0xFB7E, 0xFB7F, 0xFB80, 0xFB81},
    {0x0688, 0xFB88, 0xFB89, 0, 0},
    {0x068C, 0xFB84, 0xFB85, 0, 0},
    {0x068D, 0xFB82, 0xFB83, 0, 0},
    {0x068E, 0xFB86, 0xFB87, 0, 0},
    {0x0691, 0xFB8C, 0xFB8D, 0, 0},
    {0x0698, 0xFB8A, 0xFB8B, 0, 0},
    {0x06A4, 0xFB6A, 0xFB6B, 0xFB6C, 0xFB6D},
    {0x06A6, 0xFB6E, 0xFB6F, 0xFB70, 0xFB71},
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},
    {0x06AD, 0xFBD3, 0xFBD4, 0xFBD5, 0xFBD6},
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},
    {0x06B1, 0xFB9A, 0xFB9B, 0xFB9C, 0xFB9D},
    {0x06B3, 0xFB96, 0xFB97, 0xFB98, 0xFB99},
    {0x06BA, 0xFB9E, 0xFB9F, 0, 0},
    {0x06BB, 0xFBA0, 0xFBA1, 0xFBA2, 0xFBA3},
    {0x06BE, 0xFBAA, 0xFBAB, 0xFBAC, 0xFBAD},
    {0x06C0, 0xFBA4, 0xFBA5, 0, 0},
    {0x06C1, 0xFBA6, 0xFBA7, 0xFBA8, 0xFBA9},
    {0x06C5, 0xFBE0, 0xFBE1, 0, 0},
    {0x06C6, 0xFBD9, 0xFBDA, 0, 0},
    {0x06C7, 0xFBD7, 0xFBD8, 0, 0},
    {0x06C8, 0xFBDB, 0xFBDC, 0, 0},
    {0x06C9, 0xFBE2, 0xFBE3, 0, 0},
    {0x06CB, 0xFBDE, 0xFBDF, 0, 0},
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},
    {0x06D0, 0xFBE4, 0xFBE5, 0xFBE6, 0xFBE7},
    {0x06D2, 0xFBAE, 0xFBAF, 0, 0},
    {0x06D3, 0xFBB0, 0xFBB1, 0, 0},
};

// A binary search, so a row added to kForms out of order could make letters unfindable. Null means
// the character has no row and Shape gives it no joining form.
const Forms* FormsOf(char32_t c) {
    const auto* it = std::lower_bound(std::begin(kForms), std::end(kForms), c,
                                      [](const Forms& f, char32_t v) { return f.letter < v; });
    return it != std::end(kForms) && it->letter == c ? it : nullptr;
}

// The tatweel and the zero-width joiner have no row in kForms, so the two joining tests name them
// directly.
constexpr char32_t kTatweel = 0x0640, kLam = 0x0644;
constexpr char32_t kZwnj = 0x200C, kZwj = 0x200D;

// Marks above and below, which the joining looks through.
bool DirectionMark(char32_t c) {
    // Invisible controls of bidirectional text: marks, embeddings, overrides and isolates. Shape
    // removes them before it joins letters, so one standing between two letters does not part
    // them.
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}
// Joins the letter after it (dual-joining letters, the tatweel and the zero-width joiner).
bool JoinsForward(char32_t c) {
    if (c == kTatweel || c == kZwj) return true;
    const Forms* f = FormsOf(c);
    // A letter without an initial form, such as alef or dal, breaks the chain, and the letter
    // after it begins a new one.
    return f && f->initial != 0;
}
// Joins the letter before it.
bool JoinsBack(char32_t c) {
    if (c == kTatweel || c == kZwj) return true;
    const Forms* f = FormsOf(c);
    return f && f->final != 0;
}
// The ligature of lam with one of four alefs. The joined form is for a lam that is itself joined
// to the letter before it; 0 tells Shape that the character is not one of these alefs.
char32_t LamAlef(char32_t alef, bool joined) {
    switch (alef) {
        case 0x0622:
            return joined ? 0xFEF6 : 0xFEF5;
        case 0x0623:
            return joined ? 0xFEF8 : 0xFEF7;
        case 0x0625:
            return joined ? 0xFEFA : 0xFEF9;
        case 0x0627:
            return joined ? 0xFEFC : 0xFEFB;
        default:
            return 0;
    }
}

bool Consonant(char32_t c) {
    // The second range holds letters with the nukta built in, so they pass without a separate one.
    return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F) ||
           (c >= 0x0978 && c <= 0x097F);
}
constexpr char32_t kNukta = 0x093C, kVirama = 0x094D, kShortI = 0x093F;

// The first letter of the consonant cluster that ends just before `end` (consonants joined by
// viramas, each with its nukta); `end` when there is none.
size_t ClusterStart(const std::u32string& s, size_t end) {
    size_t i = end;
    if (i > 0 && s[i - 1] == kNukta) --i;
    if (i == 0 || !Consonant(s[i - 1])) return end;
    size_t start = --i;
    // Here i is the index of a consonant already in the cluster, and each turn steps over a virama
    // and the consonant before it. For 0938 094D 0925 with end 3, start is first 2, then 0.
    while (i >= 2 && s[i - 1] == kVirama) {
        size_t j = i - 1;
        if (j > 0 && s[j - 1] == kNukta) --j;
        // A virama with no consonant before it ends the walk, and start stays on the last
        // consonant accepted.
        if (j == 0 || !Consonant(s[j - 1])) break;
        start = i = j - 1;
    }
    return start;
}
}  // namespace

// The Arabic test takes in the whole block, so a digit there answers true although Shape leaves it
// as it is.
bool TextShaping::Needed(std::u32string_view text) {
    for (char32_t c : text)
        if ((c >= 0x0600 && c <= 0x06FF) || c == kShortI || c == kZwj || c == kZwnj ||
            DirectionMark(c))
            return true;
    return false;
}

std::u32string TextShaping::Shape(std::u32string_view text) {
    std::u32string s;
    s.reserve(text.size());
    for (char32_t c : text)
        if (!DirectionMark(c)) s.push_back(c);

    // Joining forms: each letter looks at the nearest letters either side, past the marks.
    std::u32string out;
    out.reserve(s.size());
    // Returns 0 at either end of the string, which joins with nothing. The index is signed so that
    // stepping back from 0 ends the loop instead of wrapping around.
    auto neighbour = [&](size_t i, int step) -> char32_t {
        for (auto j = static_cast<std::ptrdiff_t>(i) + step;
             j >= 0 && j < static_cast<std::ptrdiff_t>(s.size()); j += step)
            if (!Utf32::ArabicMark(s[static_cast<size_t>(j)])) return s[static_cast<size_t>(j)];
        return 0;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        const Forms* f = FormsOf(c);
        if (!f) {
            // The joiners are dropped here and not in the first pass, because neighbour() must
            // still see them: one makes letters join, the other keeps them apart.
            if (c != kZwj && c != kZwnj) out.push_back(c);
            continue;
        }
        const bool before = JoinsForward(neighbour(i, -1));
        // Lam and the alef after it (marks between them stay after the ligature).
        if (c == kLam) {
            size_t a = i + 1;
            while (a < s.size() && Utf32::ArabicMark(s[a])) ++a;
            if (a < s.size() && LamAlef(s[a], before)) {
                out.push_back(LamAlef(s[a], before));
                // For lam, a mark and alef, a is i + 2, so one mark is copied after the ligature.
                // Setting i to a then skips the alef.
                out.append(s, i + 1, a - i - 1);
                i = a;
                continue;
            }
        }
        // Both sides must agree before two letters join. In beh, alef, beh the first beh is
        // initial, the alef final, and the last beh isolated because alef does not join forward.
        const bool after = f->initial != 0 && JoinsBack(neighbour(i, +1));
        const bool joinsBefore = before && f->final != 0;
        char32_t shaped = f->isolated;
        if (joinsBefore && after)
            shaped = f->medial;
        else if (joinsBefore)
            shaped = f->final;
        else if (after)
            shaped = f->initial;
        out.push_back(shaped ? shaped : c);
    }

    // The short i goes in front of the cluster it follows.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != kShortI) continue;
        // ClusterStart gives back i when no consonant stands before the sign, which then stays
        // where it is. Otherwise 0938 094D 0925 093F becomes 093F 0938 094D 0925; the length does
        // not change, so the loop index stays valid.
        const size_t start = ClusterStart(out, i);
        if (start < i)
            std::rotate(out.begin() + static_cast<std::ptrdiff_t>(start),
                        out.begin() + static_cast<std::ptrdiff_t>(i),
                        out.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return out;
}

}  // namespace frontend
