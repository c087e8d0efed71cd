#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// The game's diagnostic log. Tests capture the lines instead of printing them.
class Log {
  public:
    static void Write(std::string_view text);
    static void Error(std::string_view text);

    // While a capture lives, lines are collected (errors prefixed "error: ") and not printed.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& Lines() const { return lines_; }
        bool Contains(std::string_view text) const;
        size_t Count(std::string_view text) const;
        void Clear() { lines_.clear(); }

      private:
        friend class Log;
        std::vector<std::string> lines_;
        Capture* previous_;
    };

    // Also writes every line to this file (the game's log in its data directory), each line
    // handed to the system as it is logged, so that a crash or a kill loses none of them.
    // Fails when the file cannot be opened (a symbolic link in its place is not followed).
    static Result<void> AddFile(const std::string& path);
    // Stops writing to the files added.
    static void CloseFiles();
    // The terminal shows every line, or (false) only the errors; the files always keep
    // everything.
    static void TerminalShowsAll(bool all);
};

}  // namespace engine
