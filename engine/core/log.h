#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Info, Warning, Error };

struct Entry {
    Level level;
    std::string text;
};

void Write(Level level, std::string_view text);
inline void Info(std::string_view text) {
    Write(Level::Info, text);
}
inline void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
inline void Error(std::string_view text) {
    Write(Level::Error, text);
}

// Text from outside the game (a server's reply, a header, a value it sent)
// as it may stand in a log line: control bytes and C1 controls escaped
// (\n, \x1b, \u009b), bytes that are not UTF-8 as \xNN, and cut after
// `max` bytes with the length it had, so a reply can neither fake a line nor
// drive the terminal nor flood the log.
inline constexpr size_t kOutsideTextMax = 200;
std::string Escaped(std::string_view text, size_t max = kOutsideTextMax);

// Lines below this level are not printed to stderr (they still reach captures).
void SetPrintLevel(Level level);
void SetPrinting(bool on);

const char* LevelName(Level level);

// Lines this thread writes while it lives are kept in it instead of written.
// For work done ahead on a worker: whoever takes the result writes them
// (Replay) where they would have come had the work been done then.
class Hold {
  public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    std::vector<Entry> Take() { return std::move(entries_); }

  private:
    friend void Write(Level, std::string_view);
    Hold* outer_;
    std::vector<Entry> entries_;
};

void Replay(const std::vector<Entry>& entries);

// Records every line written while it lives. Captures nest; each sees all lines.
// Main-thread only, like the rest of the log's users.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

  private:
    friend void Write(Level, std::string_view);
    std::vector<Entry> entries_;
};

}  // namespace eng::log
