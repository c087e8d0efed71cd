#include "frontend/UiFonts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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

// The atlas is one texture: past this many added letters the rest stay '?' (a phone's GPU
// takes textures of 4096 pixels a side; each letter takes about 70 × 70 of them).
constexpr size_t kMostExtra = 1500;

// The share of its em that a font's ascent and descent span, from its `head` and `hhea` tables
// (of its first face, for a collection); 0 when the file does not read as a font.
float HeightInEms(const std::vector<char>& data) {
    auto u16 = [&](size_t at) -> uint32_t {
        if (at + 2 > data.size()) return 0;
        return (static_cast<uint32_t>(static_cast<unsigned char>(data[at])) << 8) |
               static_cast<unsigned char>(data[at + 1]);
    };
    auto u32 = [&](size_t at) { return (u16(at) << 16) | u16(at + 2); };
    size_t font = 0;
    if (data.size() >= 16 && data[0] == 't' && data[1] == 't' && data[2] == 'c' && data[3] == 'f')
        font = u32(12);
    size_t head = 0, hhea = 0;
    const uint32_t tables = u16(font + 4);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = font + 12 + 16 * static_cast<size_t>(i);
        const std::string_view tag(data.data() + std::min(entry, data.size()),
                                   entry + 4 <= data.size() ? 4 : 0);
        if (tag == "head") head = u32(entry + 8);
        if (tag == "hhea") hhea = u32(entry + 8);
    }
    const uint32_t em = head ? u16(head + 18) : 0;
    if (!em || !hhea) return 0.0f;
    const auto ascent = static_cast<int16_t>(u16(hhea + 4));
    const auto descent = static_cast<int16_t>(u16(hhea + 6));
    return static_cast<float>(ascent - descent) / static_cast<float>(em);
}

std::string Hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}
}  // namespace

struct UiFonts::Face {
    std::string path;
    std::vector<char> data;
    std::set<char32_t> letters;  // the added letters this face is asked for
    std::vector<ImWchar> ranges;
};

std::vector<UiFonts::Fallback> UiFonts::DefaultFallbacks() {
    const std::string root = ISLANDS_FALLBACK_FONTS_DIR;
    return {
        {"Chinese, Japanese and Korean",
         {root + "/truetype/wqy/wqy-microhei.ttc", root + "/opentype/noto/NotoSansCJK-Bold.ttc"},
         {{0x1100, 0x11FF},
          {0x2E80, 0x2FDF},
          {0x3000, 0x9FFF},
          {0xA960, 0xA97F},
          {0xAC00, 0xD7FF},
          {0xF900, 0xFAFF},
          {0xFE30, 0xFE4F},
          {0xFF00, 0xFFEF}}},
        {"Devanagari",
         {root + "/truetype/lohit-devanagari/Lohit-Devanagari.ttf"},
         {{0x0900, 0x097F}, {0xA8E0, 0xA8FF}}},
        {"Thai", {root + "/truetype/tlwg/Garuda-Bold.ttf"}, {{0x0E00, 0x0E7F}}},
    };
}

UiFonts::UiFonts() : UiFonts(DefaultFallbacks()) {}

UiFonts::UiFonts(std::vector<Fallback> fallbacks)
    : fallbacks_(std::move(fallbacks)),
      fallbackFaces_(fallbacks_.size(), nullptr),
      fallbackTried_(fallbacks_.size(), false) {}

UiFonts::~UiFonts() = default;

UiFonts::Face* UiFonts::Read(const std::string& path) {
    for (const auto& face : faces_)
        if (face->path == path) return face.get();
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto face = std::make_unique<Face>();
    face->path = path;
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty()) return nullptr;
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

engine::Result<void> UiFonts::Load() {
    const std::string dir = ISLANDS_FONTS_DIR;
    std::string missing;
    auto read = [&](const std::string& file) {
        Face* face = Read(dir + "/" + file);
        if (!face) missing += (missing.empty() ? "font missing: " : ", ") + dir + "/" + file;
        return face;
    };
    textFace_ = read("DejaVuSans-Bold.ttf");
    // The browser build leaves the debug overlay's font out of its download.
    debugFace_ = *ISLANDS_DEBUG_FONT ? read(ISLANDS_DEBUG_FONT) : nullptr;
    Build();
    if (!missing.empty()) return engine::Result<void>::Failure(missing);
    return engine::Result<void>::Success();
}

void UiFonts::Build() {
    ++generation_;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    // The atlas reads the files' bytes from here; they stay for the next rebuild.
    auto add = [&](Face& face, float size, const ImWchar* ranges, ImFont* into) {
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.FontDataOwnedByAtlas = false;
        config.MergeMode = into != nullptr;
        config.DstFont = into;
        return atlas.AddFontFromMemoryTTF(face.data.data(), static_cast<int>(face.data.size()),
                                          size, &config, ranges);
    };
    auto rangesOf = [](const std::set<char32_t>& letters, std::vector<ImWchar>& out) {
        out.clear();
        for (char32_t c : letters) {
            const auto w = static_cast<ImWchar>(c);
            if (!out.empty() && out.back() + 1 == w)
                out.back() = w;
            else
                out.insert(out.end(), {w, w});
        }
        out.push_back(0);
        return out.data();
    };
    // The other typefaces are scaled to the text font's em, so that their letters match its
    // size whatever room each leaves above and below (Thai's and Devanagari's leave much).
    const float textEms = textFace_ ? HeightInEms(textFace_->data) : 0.0f;
    auto SizeFor = [&](const Face& face) {
        const float ems = HeightInEms(face.data);
        return textEms > 0.0f && ems > 0.0f ? kBakedSize * ems / textEms : kBakedSize;
    };
    text_ = textFace_ ? add(*textFace_, kBakedSize, kRanges, nullptr) : nullptr;
    if (text_ && !extra_.empty()) {
        // The text font's own letters first: the atlas takes each from the first face with it.
        add(*textFace_, kBakedSize, rangesOf(extra_, extraRanges_), text_);
        for (Face* face : fallbackFaces_)
            if (face && !face->letters.empty())
                add(*face, SizeFor(*face), rangesOf(face->letters, face->ranges), text_);
    }
    debug_ = debugFace_ ? add(*debugFace_, 18.0f, kRanges, nullptr) : nullptr;
    if (!text_) text_ = atlas.AddFontDefault();
    if (!debug_) debug_ = text_;
    atlas.Build();
}

void UiFonts::Want(const std::set<char32_t>& codePoints) {
    for (char32_t c : codePoints)
        if (c <= 0xFFFF && !tried_.count(c)) wanted_.insert(c);
}

bool UiFonts::LoadWanted() {
    if (wanted_.empty()) return false;
    std::set<char32_t> added;
    for (char32_t c : wanted_) {
        tried_.insert(c);
        if (!textFace_ || extra_.size() >= kMostExtra) continue;
        extra_.insert(c);
        added.insert(c);
        for (size_t i = 0; i < fallbacks_.size(); ++i) {
            bool covers = false;
            for (const auto& [first, last] : fallbacks_[i].ranges)
                covers |= c >= first && c <= last;
            if (!covers) continue;
            if (!fallbackTried_[i]) {
                fallbackTried_[i] = true;
                for (const std::string& file : fallbacks_[i].files)
                    if (std::filesystem::exists(file) && (fallbackFaces_[i] = Read(file))) break;
                if (!fallbackFaces_[i]) {
                    std::string looked;
                    for (const std::string& file : fallbacks_[i].files)
                        looked += (looked.empty() ? "" : ", ") + file;
                    engine::Log::Write("warning: fonts: no typeface for " + fallbacks_[i].script +
                                       " (looked for " + looked + "); its letters show as ?");
                }
            }
            if (fallbackFaces_[i]) fallbackFaces_[i]->letters.insert(c);
            break;
        }
    }
    wanted_.clear();
    if (added.empty()) return false;
    Build();
    // What no face had stays out of the ranges of later rebuilds.
    std::string uncovered;
    for (char32_t c : added) {
        if (text_->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
        extra_.erase(c);
        for (Face* face : fallbackFaces_)
            if (face) face->letters.erase(c);
        if (uncovered.empty()) uncovered = Hex(c);
    }
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    engine::Log::Write("fonts: " + std::to_string(added.size()) + " letters looked for, " +
                       std::to_string(extra_.size()) + " added in all; the atlas is " +
                       std::to_string(atlas.TexWidth) + " x " + std::to_string(atlas.TexHeight));
    if (!uncovered.empty() && !warnedUncovered_) {
        warnedUncovered_ = true;
        engine::Log::Write("warning: fonts: no typeface has " + uncovered +
                           " (and maybe other letters); they show as ?");
    }
    return true;
}

}  // namespace frontend
