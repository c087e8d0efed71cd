/*
 * Turns the text of a test script into a list of timed events and hands them out by frame. Parse
 * cuts the text at semicolons, reads a frame and an action from each step, and expands clicks,
 * drags and held keys into several events. The first step it cannot read ends the parse with an
 * error that quotes it, and no partial script comes back. Parse sorts the list last, and LastFrame
 * depends on that order.
 */
#include "frontend/InputScript.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace frontend {

namespace {
bool ReadFraction(std::istringstream& in, float& value) {
    return static_cast<bool>(in >> value) && value >= 0.0f && value <= 1.0f;
}

// Digits only: the stream would take "-3" as the largest numbers there are.
bool ReadFrame(std::istringstream& in, uint64_t& frame) {
    std::string word;
    // Ten digits always fit in 64 bits, so the length limit keeps stoull from throwing; the real
    // upper bound is checked after the conversion.
    if (!(in >> word) || word.empty() || word.size() > 10 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    frame = std::stoull(word);
    return frame <= InputScript::kMostFrames;
}

bool ReadEnd(std::istringstream& in, uint64_t start, uint64_t& end) {
    // The end must be strictly later: a step starting at 10 may end at 11 but not at 10. The drag
    // below divides by this difference.
    return ReadFrame(in, end) && end > start;
}
}  // namespace

engine::Result<InputScript> InputScript::Parse(const std::string& text) {
    using Kind = Event::Kind;
    InputScript script;
    std::istringstream steps(text);
    std::string step;
    while (std::getline(steps, step, ';')) {
        std::istringstream in(step);
        // Blank steps are skipped, so a trailing or doubled semicolon does no harm.
        if (step.find_first_not_of(" \t\n") == std::string::npos) continue;
        uint64_t frame = 0;
        std::string action;
        const std::string where = "input step '" + step + "': ";
        // The step's text first, then what is wrong with it.
        const auto fail = [&where](std::initializer_list<std::string_view> what) {
            std::string error = where;
            for (std::string_view part : what) error += part;
            return engine::Result<InputScript>::Failure(std::move(error));
        };
        if (!ReadFrame(in, frame)) {
            return fail({"must start with its frame, a whole number from 0 to ",
                         std::to_string(kMostFrames)});
        }
        in >> action;
        const std::string endRule =
            "an end frame after its start and at most " + std::to_string(kMostFrames);
        Event e;
        e.frame = frame;
        // A step held from its frame to `end`: `first` at the start, `second` at the end.
        const auto held = [&](Kind first, Kind second, uint64_t end) {
            e.kind = first;
            // Pushes a copy of e as it stands, so the position, target or key must be filled in
            // before this is called; both events then carry it.
            script.events_.push_back(e);
            e.kind = second;
            e.frame = end;
            script.events_.push_back(e);
        };
        if (action == "down" || action == "move" || action == "up") {
            e.kind = action == "down" ? Kind::Down : action == "up" ? Kind::Up : Kind::Move;
            if (!ReadFraction(in, e.at.x) || !ReadFraction(in, e.at.y)) {
                return fail({"needs X Y from 0 to 1"});
            }
            script.events_.push_back(e);
        } else if (action == "click") {
            std::string first;
            in >> first;
            std::istringstream number(first);
            float x = 0;
            // The whole word must be a number to count as X. "0.5" is one, while "2_Play" leaves
            // characters unread and is taken as a name.
            if (number >> x && number.eof()) {
                e.at.x = x;
                // X was read by hand to tell it from a name, so its range is checked here and not
                // by ReadFraction.
                if (x < 0.0f || x > 1.0f || !ReadFraction(in, e.at.y)) {
                    return fail({"needs X Y from 0 to 1 or a UI object's name"});
                }
            } else if (!first.empty()) {
                e.target = first;
            } else {
                return fail({"needs X Y or a UI object's name"});
            }
            // A click at frame 10 presses at 10 and releases at 12.
            held(Kind::Down, Kind::Up, frame + 2);
        } else if (action == "drag") {
            engine::Vec2 from, to;
            uint64_t last = 0;
            if (!ReadFraction(in, from.x) || !ReadFraction(in, from.y) || !ReadFraction(in, to.x) ||
                !ReadFraction(in, to.y) || !ReadEnd(in, frame, last)) {
                return fail({"needs X0 Y0 X1 Y1 and ", endRule});
            }
            // A drag is one event a frame.
            if (last - frame > kMostDragFrames) {
                return fail({"a drag lasts at most ", std::to_string(kMostDragFrames), " frames"});
            }
            for (uint64_t f = frame; f <= last; ++f) {
                // ReadEnd made last greater than frame, so the divisor is at least 1. A drag from
                // 10 to 14 gives t = 0, 0.25, 0.5, 0.75 and 1.
                const float t = static_cast<float>(f - frame) / static_cast<float>(last - frame);
                e.frame = f;
                // The first and last frames are the press and the release; a drag of one frame has
                // no Move between them.
                e.kind = f == frame ? Kind::Down : f == last ? Kind::Up : Kind::Move;
                e.at = from + (to - from) * t;
                script.events_.push_back(e);
            }
        } else if (action == "key") {
            uint64_t last = 0;
            // The name is stored as written, with no check here that such a key exists.
            if (!(in >> e.key) || !ReadEnd(in, frame, last)) {
                return fail({"needs a key name and ", endRule});
            }
            held(Kind::KeyDown, Kind::KeyUp, last);
        } else if (action == "unfocus") {
            uint64_t last = 0;
            if (!ReadEnd(in, frame, last)) {
                return fail({"needs ", endRule});
            }
            held(Kind::FocusLost, Kind::FocusGained, last);
        } else if (action == "shot") {
            // The file name shares the key field. Reading stops at white space, so a name with a
            // space in it would be cut short.
            if (!(in >> e.key)) {
                return fail({"needs a file name"});
            }
            e.kind = Kind::Shot;
            script.events_.push_back(e);
        } else if (action == "lose-context") {
            e.kind = Kind::LoseContext;
            script.events_.push_back(e);
        } else {
            return fail({"unknown action '", action, "'"});
        }
    }
    // Steps may come in any order, and a held step adds its end event early: "0 key w 50; 10 click
    // 0.5 0.5" pushes frame 50 before frame 10. The sort is stable so that events of one frame
    // keep the script's order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return engine::Result<InputScript>::Success(std::move(script));
}

std::vector<InputScript::Event> InputScript::EventsAt(uint64_t frame) const {
    std::vector<Event> out;
    // Scans the whole list on each call and returns copies; a frame without events gives an empty
    // vector.
    for (const Event& e : events_)
        if (e.frame == frame) out.push_back(e);
    return out;
}

uint64_t InputScript::LastFrame() const {
    // The last entry is the latest only because Parse sorted the list. An empty script gives 0, as
    // does one whose events all fall on frame 0.
    return events_.empty() ? 0 : events_.back().frame;
}

}  // namespace frontend
