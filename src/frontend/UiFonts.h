#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <imgui.h>
#include "engine/base/Result.h"

namespace frontend {

// The game's typefaces in ImGui's atlas: a bold face for everything the player reads and a
// plain one for the debug overlay, with Latin, Greek and Cyrillic glyphs. Glyphs are baked
// large and drawn scaled, so one atlas serves every canvas size.
//
// Letters of other scripts (a name typed in Chinese, Arabic, Hindi...) are added when a text
// first needs them: the text font's own glyphs first (it has Hebrew and Arabic), else those of
// the fallback typeface for the letter's script, read from disk the first time it is needed.
// A letter no typeface has stays '?', with one line in the log.
class UiFonts {
  public:
    // A typeface for one script's letters: the first of `files` that exists, for `ranges`.
    struct Fallback {
        std::string script;  // for the log
        std::vector<std::string> files;
        std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive
    };
    // The Debian typefaces the game looks for: Chinese, Japanese and Korean, Devanagari, Thai.
    static std::vector<Fallback> DefaultFallbacks();

    UiFonts();
    explicit UiFonts(std::vector<Fallback> fallbacks);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // Adds the fonts to the current ImGui context's atlas. A missing font file is a failure
    // that names it; the atlas is built all the same (ImGui's own font stands in for the text
    // font, the text font for the overlay's).
    engine::Result<void> Load();

    // Valid until the next Load or LoadWanted.
    ImFont* Text() const { return text_; }
    ImFont* Debug() const { return debug_; }
    static constexpr float kBakedSize = 64.0f;

    // Letters a text needed that the atlas lacks; each is looked for once.
    void Want(const std::set<char32_t>& codePoints);
    bool HasWanted() const { return !wanted_.empty(); }
    // Rebuilds the atlas with the wanted letters that a typeface has; true when it changed, so
    // that its texture is to be uploaded again. Not between ImGui's NewFrame and Render, while
    // the atlas is locked.
    bool LoadWanted();
    // Letters in the atlas beyond the text font's first ranges.
    size_t ExtraLetters() const { return extra_.size(); }
    // Counts the atlas's builds: a text laid out with an older one is laid out again.
    uint64_t Generation() const { return generation_; }

  private:
    struct Face;
    void Build();
    Face* Read(const std::string& path);

    std::vector<Fallback> fallbacks_;
    std::vector<std::unique_ptr<Face>> faces_;  // read files, kept for rebuilds
    Face* textFace_ = nullptr;
    Face* debugFace_ = nullptr;
    std::vector<Face*> fallbackFaces_;  // by fallback; null until needed or when missing
    std::vector<bool> fallbackTried_;
    std::set<char32_t> wanted_, tried_, extra_;
    std::vector<ImWchar> extraRanges_;
    bool warnedUncovered_ = false;
    ImFont* text_ = nullptr;
    ImFont* debug_ = nullptr;
    uint64_t generation_ = 0;
};

}  // namespace frontend
