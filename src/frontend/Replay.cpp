/*
 * Turns a Replay into lines of text and reads such text back, checking it on the way in. The text
 * is a format line, header lines up to "begin", steps that each start with a frame number, and an
 * "end" line with the frame count and perhaps a state hash. Writing goes through Header, StepLine
 * and EndLine, which Write joins and which can also be called one at a time. Reading goes through
 * one Reader, which keeps the current line's words, number and truncation flag for its methods to
 * share. The two directions mirror each other, so a new header key or step kind needs a writer and
 * a reader branch, and free text has to pass through EscapeWord and UnescapeWord to stay one word.
 */
#include "frontend/Replay.h"

#include "frontend/StateHash.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

namespace frontend {

namespace {

using Kind = Replay::Step::Kind;
using InputKind = RouterInput::Kind;
using platform::NetworkReachability;

// The words here must match those in NetworkOf, which reads them back. The return after the switch
// covers a value outside the three cases.
const char* NetworkName(NetworkReachability n) {
    switch (n) {
        case NetworkReachability::NotReachable:
            return "none";
        case NetworkReachability::ViaCarrierDataNetwork:
            return "carrier";
        case NetworkReachability::ViaLocalAreaNetwork:
            return "lan";
    }
    return "none";
}

// Matches the exact lower-case word; nullopt lets the caller report the bad line instead of
// falling back to a default.
std::optional<NetworkReachability> NetworkOf(const std::string& word) {
    if (word == "none") return NetworkReachability::NotReachable;
    if (word == "carrier") return NetworkReachability::ViaCarrierDataNetwork;
    if (word == "lan") return NetworkReachability::ViaLocalAreaNetwork;
    return std::nullopt;
}

// Numbers through the C library, in its "C" locale (the game never sets another): the
// browser build's C++ library has no floating-point to_chars or from_chars.
double ReadReal(const char* text, char** end, double) {
    // The unnamed last parameter carries no value: its type alone picks the overload, so templates
    // can call ReadReal with T{}.
    return std::strtod(text, end);
}
// Rounds straight to float. Reading as a double and narrowing would round twice and could miss the
// float that Number was testing for.
float ReadReal(const char* text, char** end, float) {
    return std::strtof(text, end);
}

// The shortest text that reads back as the same number.
template <class T>
std::string Number(T value) {
    // Room enough for both formats: a whole number has at most 15 digits and a sign, and 17
    // significant digits with point, sign and exponent stay far below 64.
    char buffer[64];
    // Whole numbers as such ("960", not "9.6e+02").
    if (std::fabs(value) < T{1e15} && std::trunc(value) == value) {
        // Negative zero comes this way too and is written "-0", which keeps its sign when read
        // back.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    // Tries ever more digits until the text reads back equal. A frame time of 0.016667 fails with
    // four digits (0.01667) and stops at five. Seventeen digits are enough for any finite double,
    // so the loop needs no fallback after it.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (ReadReal(buffer, nullptr, T{}) == value) break;
    }
    return buffer;
}

// Succeeds only if the whole word is one number of type T: "12x" and an empty word give nullopt.
// Floating-point words may still be "inf" or "nan", which the C library accepts, so callers check
// the range themselves.
template <class T>
std::optional<T> Parse(const std::string& word) {
    if (word.empty()) return std::nullopt;
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // The C library sets errno on a range error but does not clear it on success, so a stale
        // ERANGE would make a good number fail.
        errno = 0;
        value = ReadReal(word.c_str(), &end, T{});
        if (end != word.c_str() + word.size() || errno == ERANGE) return std::nullopt;
    } else {
        const char* end = word.data() + word.size();
        // A value too big for T is an error here, not a wrapped number: 4294967296 fails as a
        // uint32_t. An unsigned T takes no minus sign either.
        const auto [ptr, ec] = std::from_chars(word.data(), end, value);
        if (ec != std::errc{} || ptr != end) return std::nullopt;
    }
    return value;
}

// Phases are 0 for down and 1 for move; any other value is written as "up". ReadStep maps the
// words back to 0, 1 and 2.
const char* PointerName(int phase) {
    return phase == 0 ? "down" : phase == 1 ? "move" : "up";
}

// Gives the line without its newline, for example "12 dt 0.016667"; StepLine adds the newline. The
// Input kind leaves the first switch and is spelled out by the second, so recorded input has no
// common prefix word in the file.
std::string StepText(const Replay::Step& s) {
    std::string line = std::to_string(s.frame) + ' ';
    switch (s.kind) {
        case Kind::FrameTime:
            return line + "dt " + Number(s.seconds);
        case Kind::ScreenSize:
            return line + "size " + Number(s.size.x) + ' ' + Number(s.size.y);
        case Kind::Clock:
            return line + "clock " + platform::Clock::ToText(s.clock);
        case Kind::Network:
            return line + "network " + NetworkName(s.network);
        case Kind::Input:
            break;
    }
    const RouterInput& i = s.input;
    switch (i.kind) {
        case InputKind::Pointer:
            return line + PointerName(i.code) + ' ' + Number(i.at.x) + ' ' + Number(i.at.y);
        case InputKind::KeyDown:
            return line + "key-down " + std::to_string(i.code) + ' ' + std::to_string(i.mods);
        case InputKind::KeyUp:
            return line + "key-up " + std::to_string(i.code);
        case InputKind::Text:
            // Escaping keeps typed text a single word: "a b" becomes "a%20b", where a bare space
            // would give the step one argument too many.
            return line + "text " + EscapeWord(i.text);
        case InputKind::PadAxis:
            return line + "axis " + std::to_string(i.code) + ' ' + Number(i.value);
        case InputKind::PadButton:
            return line + "button " + std::to_string(i.code);
        case InputKind::Release:
            return line + "release";
        case InputKind::Diagnostics:
            return line + "diagnostics " + std::to_string(i.code);
    }
    return line;
}

// Splits on runs of white space, so extra blanks between words do not matter and a blank line
// gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in{line};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Reads one file line by line; each failure names its line.
class Reader {
  public:
    explicit Reader(const std::string& text) : in_(text) {}

    // Checks the format first, since later lines only make sense in a known format. Header keys
    // may come in any order, and a repeated key takes its last value. Steps are appended in file
    // order until the "end" line, whose handler returns the finished replay.
    engine::Result<Replay> Read() {
        Replay r;
        if (!Next()) return Fail("the file is empty: no replay");
        if (words_.size() != 2 || words_[0] != "islands-replay")
            return Fail("not an islands replay (it should begin with \"islands-replay " +
                        std::to_string(Replay::kFormat) + "\")");
        const auto format = Parse<int>(words_[1]);
        if (!format) return Fail("the format number " + words_[1] + " is not a number");
        if (*format != Replay::kFormat)
            return Fail("the replay is in format " + words_[1] + "; this islands reads format " +
                        std::to_string(Replay::kFormat));
        bool seed = false, begun = false;
        while (!begun) {
            if (!Next()) return Fail("the file ends in its header (no \"begin\" line): truncated");
            // Refers into words_, so it is good only until the next call of Next(), which replaces
            // the words.
            const std::string& key = words_[0];
            if (key == "begin" && words_.size() == 1) {
                begun = true;
            } else if (key == "version" && words_.size() == 2) {
                r.version = words_[1];
            } else if (key == "seed" && words_.size() == 2) {
                const auto v = Parse<uint32_t>(words_[1]);
                if (!v) return Fail("the seed " + words_[1] + " is no number from 0 to 4294967295");
                r.seed = *v;
                seed = true;
            } else if (key == "lang" && words_.size() == 2) {
                auto v = UnescapeWord(words_[1]);
                if (!v) return Fail("a broken escape in " + words_[1]);
                r.lang = *v;
            } else if ((key == "offline" || key == "debug") && words_.size() == 2) {
                if (words_[1] != "0" && words_[1] != "1") return Fail(key + " is 0 or 1");
                (key == "offline" ? r.offline : r.debug) = words_[1] == "1";
            } else if (key == "language" && words_.size() == 2) {
                auto v = UnescapeWord(words_[1]);
                if (!v) return Fail("a broken escape in " + words_[1]);
                r.language = *v;
            } else if (key == "clock" && words_.size() == 2) {
                const auto v = platform::Clock::FromText(words_[1]);
                if (!v) return Fail("the clock " + words_[1] + " is no date and time");
                r.clock = *v;
            } else if (key == "network" && words_.size() == 2) {
                const auto v = NetworkOf(words_[1]);
                if (!v) return Fail("the network is none, carrier or lan");
                r.network = *v;
            } else if (key == "pref" && words_.size() == 4 &&
                       (words_[1] == "int" || words_[1] == "text")) {
                auto name = UnescapeWord(words_[2]);
                auto value = UnescapeWord(words_[3]);
                if (!name || !value) return Fail("a broken escape in the preference");
                if (words_[1] == "int") {
                    // The value was unescaped first because the writer's two "pref" forms share
                    // this path; an int contains nothing to escape, so it passes through
                    // unchanged. The type word decides which type the preference holds, so the
                    // text "5" and the int 5 stay distinct.
                    const auto v = Parse<int>(*value);
                    if (!v) return Fail("the preference " + *name + " is no int: " + *value);
                    r.prefs[*name] = *v;
                } else {
                    r.prefs[*name] = *value;
                }
            } else {
                return Fail("an unknown header line");
            }
        }
        // Only the version and the seed are required. Other keys may be absent and leave the field
        // as Replay initialises it, which Header relies on when it leaves out an empty lang.
        if (r.version.empty()) return Fail("the header names no version");
        if (!seed) return Fail("the header has no seed");
        while (true) {
            if (!Next()) return Fail("the file ends before its \"end\" line: truncated");
            if (words_[0] == "end") return End(r);
            auto step = ReadStep(r);
            // The step's error already carries its line number, so it is passed on without going
            // through Fail again.
            if (!step) return engine::Result<Replay>::Failure(step.Error());
            r.steps.push_back(std::move(step).Value());
        }
    }

  private:
    // Moves to the next line that has words and does not begin with '#', and returns false at the
    // end of the text. Skipped lines still count in number_, so messages match what an editor
    // shows.
    bool Next() {
        std::string line;
        while (std::getline(in_, line)) {
            ++number_;
            // getline reaches the end of the text only if it found no newline. A file that ends
            // with a newline therefore leaves this false on its last line.
            cut_ = in_.eof();  // the last line, and no newline after it
            if (!line.empty() && line.back() == '\r') line.pop_back();
            words_ = Words(line);
            if (!words_.empty() && words_[0][0] != '#') return true;
        }
        return false;
    }

    // On a cut line the truncation message replaces the given one, because a half-written word
    // would otherwise be reported as a wrong value.
    std::string Where(const std::string& what) const {
        if (cut_)
            return "line " + std::to_string(number_) +
                   ": the file ends in the middle of this line: truncated";
        return "line " + std::to_string(number_) + ": " + what;
    }
    engine::Result<Replay> Fail(const std::string& what) const {
        return engine::Result<Replay>::Failure(Where(what));
    }
    engine::Result<Replay::Step> FailStep(const std::string& what) const {
        return engine::Result<Replay::Step>::Failure(Where(what));
    }

    // Expects words_ to hold the "end" line. It moves r into the result, so the caller must not
    // use r afterwards.
    engine::Result<Replay> End(Replay& r) {
        // end FRAMES [hash HEX]
        if (words_.size() != 2 && !(words_.size() == 4 && words_[2] == "hash"))
            return Fail("the end line is \"end FRAMES\" or \"end FRAMES hash HEX\"");
        const auto frames = Parse<uint64_t>(words_[1]);
        if (!frames || *frames > Replay::kMostFrames)
            return Fail("the frame count " + words_[1] + " is no number up to " +
                        std::to_string(Replay::kMostFrames));
        // ReadStep keeps the steps in frame order, so checking the last one covers them all.
        // Frames count from 0: with "end 100" the last step may be at frame 99, and one at 100 is
        // refused.
        if (!r.steps.empty() && r.steps.back().frame >= *frames)
            return Fail("a step at frame " + std::to_string(r.steps.back().frame) +
                        " lies past the last frame");
        r.frames = *frames;
        if (words_.size() == 4) {
            uint64_t hash = 0;
            const std::string& hex = words_[3];
            const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), hash, 16);
            // Exactly 16 digits fill a uint64_t, so a shortened hash is refused instead of being
            // read as a smaller number.
            if (hex.size() != 16 || ec != std::errc{} || ptr != hex.data() + hex.size())
                return Fail("the hash " + hex + " is not 16 hex digits");
            r.hash = hash;
        }
        // Even an end line that parses needs its newline: "end 1200" cut to "end 120" would look
        // complete. The message is empty because Where substitutes its own when the line is cut.
        if (cut_) return Fail("");
        while (Next()) return Fail("more after the end line");
        return engine::Result<Replay>::Success(std::move(r));
    }

    // Reads the current line as frame, step name and arguments, so argument i is words_[2 + i]. In
    // "12 move 270 480.5" args is 2, real(0) is 270 and real(1) is 480.5. The replay so far is
    // needed only to check the frame order.
    engine::Result<Replay::Step> ReadStep(const Replay& r) {
        Replay::Step s;
        const auto frame = Parse<uint64_t>(words_[0]);
        if (!frame || *frame >= Replay::kMostFrames)
            return FailStep("a step begins with its frame number, not " + words_[0]);
        // An equal frame number is fine, since one frame usually has several steps; only going
        // backwards is refused.
        if (!r.steps.empty() && *frame < r.steps.back().frame)
            return FailStep("frame " + words_[0] + " comes after frame " +
                            std::to_string(r.steps.back().frame));
        s.frame = *frame;
        if (words_.size() < 2) return FailStep("a frame number with no step");
        const std::string& what = words_[1];
        // The size check above must come first: with fewer than two words this unsigned
        // subtraction would wrap around.
        const size_t args = words_.size() - 2;
        const auto want = [&](size_t n) { return args == n; };
        // Neither this nor real checks the index, so each branch tests want(n) before using them.
        const auto number = [&](size_t i) { return Parse<int>(words_[2 + i]); };
        const auto real = [&](size_t i) { return Parse<float>(words_[2 + i]); };
        RouterInput& in = s.input;
        if (what == "dt" && want(1)) {
            const auto v = Parse<double>(words_[2]);
            if (!v || !std::isfinite(*v) || *v < 0.0 || *v > Replay::kLongestFrame)
                return FailStep("a frame time is from 0 to 3600 seconds, not " + words_[2]);
            s.kind = Kind::FrameTime;
            s.seconds = *v;
        } else if (what == "size" && want(2)) {
            const auto w = real(0), h = real(1);
            // Written as a negated range so that NaN, which fails every comparison, is refused as
            // well. The pointer and axis checks below use the same form.
            if (!w || !h || !(*w >= 1.0f && *w <= Replay::kLargestScreen) ||
                !(*h >= 1.0f && *h <= Replay::kLargestScreen))
                return FailStep("a screen size is two numbers of pixels from 1 to 65536");
            s.kind = Kind::ScreenSize;
            s.size = {*w, *h};
        } else if (what == "clock" && want(1)) {
            const auto v = platform::Clock::FromText(words_[2]);
            if (!v) return FailStep("the clock " + words_[2] + " is no date and time");
            s.kind = Kind::Clock;
            s.clock = *v;
        } else if (what == "network" && want(1)) {
            const auto v = NetworkOf(words_[2]);
            if (!v) return FailStep("the network is none, carrier or lan");
            s.kind = Kind::Network;
            s.network = *v;
        } else if ((what == "down" || what == "move" || what == "up") && want(2)) {
            const auto x = real(0), y = real(1);
            // Only the distance from zero is limited: a position may be negative or off the
            // screen.
            if (!x || !y || !(std::fabs(*x) <= Replay::kFarthest) ||
                !(std::fabs(*y) <= Replay::kFarthest))
                return FailStep("a pointer position is two numbers of pixels");
            in.kind = InputKind::Pointer;
            in.code = what == "down" ? 0 : what == "move" ? 1 : 2;
            in.at = {*x, *y};
        } else if (what == "key-down" && want(2)) {
            const auto key = number(0), mods = number(1);
            // The modifiers must fit in 16 bits, while the key code may be any int, negative ones
            // included.
            if (!key || !mods || *mods < 0 || *mods > 0xFFFF)
                return FailStep("key-down takes a key code and the modifier bits");
            in.kind = InputKind::KeyDown;
            in.code = *key;
            in.mods = *mods;
        } else if (what == "key-up" && want(1)) {
            const auto key = number(0);
            if (!key) return FailStep("key-up takes a key code");
            in.kind = InputKind::KeyUp;
            in.code = *key;
        } else if (what == "text" && want(1)) {
            auto v = UnescapeWord(words_[2]);
            // The limit counts bytes after unescaping, so an escaped byte counts once although it
            // takes three characters in the file.
            if (!v || v->size() > Replay::kLongestText)
                return FailStep("the typed text is broken or too long");
            in.kind = InputKind::Text;
            in.text = *v;
        } else if (what == "axis" && want(2)) {
            const auto axis = number(0);
            const auto v = real(1);
            if (!axis || (*axis != 0 && *axis != 1) || !v || !(std::fabs(*v) <= 1.0f))
                return FailStep("axis takes 0 or 1 and a value from -1 to 1");
            in.kind = InputKind::PadAxis;
            in.code = *axis;
            in.value = *v;
        } else if (what == "button" && want(1)) {
            const auto b = number(0);
            if (!b || *b < 0 || *b > 255) return FailStep("button takes a number from 0 to 255");
            in.kind = InputKind::PadButton;
            in.code = *b;
        } else if (what == "release" && want(0)) {
            in.kind = InputKind::Release;
        } else if (what == "diagnostics" && want(1) && (words_[2] == "0" || words_[2] == "1")) {
            in.kind = InputKind::Diagnostics;
            in.code = words_[2] == "1" ? 1 : 0;
        } else {
            // A known name with the wrong number of arguments ends up here too, which is why the
            // message gives the count.
            return FailStep("an unknown step: " + what + " with " + std::to_string(args) +
                            " argument" + (args == 1 ? "" : "s"));
        }
        return engine::Result<Replay::Step>::Success(std::move(s));
    }

    std::istringstream in_;
    std::vector<std::string> words_;
    int number_ = 0;
    bool cut_ = false;
};

}  // namespace

// Makes any string a single printable ASCII word that Words will not split. "50% off" becomes
// "50%25%20off".
std::string EscapeWord(const std::string& text) {
    if (text.empty()) return "%";  // a word of its own even when empty
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte of 0x80 or more gives a hex index from 8 to 15 and not a negative
    // one: the UTF-8 bytes of é become "%C3%A9".
    for (unsigned char c : text) {
        if (c > 0x20 && c < 0x7F && c != '%' && c != '#') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The reverse of EscapeWord; nullopt means a '%' without two hex digits after it. Lower-case
// digits are read as well, and other characters are taken as they are.
std::optional<std::string> UnescapeWord(const std::string& word) {
    // A lone '%' is the empty string. It cannot be confused with an escape, which has two digits
    // after the sign.
    if (word == "%") return std::string{};
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // Both digits must lie inside the word: "%4" has size 2 and fails at i = 0, while "a%41"
        // has size 4 and passes at i = 1.
        if (i + 2 >= word.size()) return std::nullopt;
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        // The end pointer must have moved past both characters, or "%4G" would be read as 4.
        if (ec != std::errc{} || ptr != word.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        // Skips the two digits; the loop's own increment steps past the '%'.
        i += 2;
    }
    return out;
}

// Everything up to and including the "begin" line, so steps can be appended straight after it.
std::string Replay::Header() const {
    std::string out = "islands-replay " + std::to_string(kFormat) + '\n';
    // Written without escaping, so the version must be one non-empty word: the reader wants
    // exactly two words on this line.
    out += "version " + version + '\n';
    out += "seed " + std::to_string(seed) + '\n';
    if (!lang.empty()) out += "lang " + EscapeWord(lang) + '\n';
    out += std::string{"offline "} + (offline ? "1" : "0") + '\n';
    out += std::string{"debug "} + (debug ? "1" : "0") + '\n';
    // Written even when empty, as "%", unlike lang above, whose line is left out.
    out += "language " + EscapeWord(language) + '\n';
    out += "clock " + platform::Clock::ToText(clock) + '\n';
    out += std::string{"network "} + NetworkName(network) + '\n';
    for (const auto& [key, value] : prefs) {
        if (const int* i = std::get_if<int>(&value))
            out += "pref int " + EscapeWord(key) + ' ' + std::to_string(*i) + '\n';
        else
            out += "pref text " + EscapeWord(key) + ' ' + EscapeWord(std::get<std::string>(value)) +
                   '\n';
    }
    return out + "begin\n";
}

std::string Replay::StepLine(const Step& step) {
    return StepText(step) + '\n';
}

// The hash is optional here as in the reader, which accepts "end FRAMES" alone. The newline
// matters: without it the reader takes the file for truncated.
std::string Replay::EndLine(uint64_t frames, std::optional<uint64_t> hash) {
    std::string out = "end " + std::to_string(frames);
    if (hash) out += " hash " + StateHash::Hex(*hash);
    return out + '\n';
}

// Neither sorts nor checks. The steps must already be in frame order and below the frame count, or
// Parse will refuse the text.
std::string Replay::Write() const {
    std::string out = Header();
    for (const Step& s : steps) out += StepLine(s);
    return out + EndLine(frames, hash);
}

engine::Result<Replay> Replay::Parse(const std::string& text) {
    return Reader{text}.Read();
}

engine::Result<Replay> Replay::Load(const std::string& file) {
    std::ifstream in{file, std::ios::binary};
    // The message gives neither a file nor a line, unlike those of Parse, so a caller that wants
    // the file named has to add it.
    if (!in) return engine::Result<Replay>::Failure("cannot be read");
    const std::string text{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    return Parse(text);
}

}  // namespace frontend
