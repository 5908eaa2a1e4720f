#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng::log {
namespace {

struct State {
    std::mutex mutex;  // the app backend's completions may log from a worker thread
    std::vector<Capture*> captures;
    Level printLevel = Level::Info;
    bool printing = true;
};

thread_local Hold* t_hold = nullptr;

State& state() {
    static State s;
    return s;
}

}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

void Write(Level level, std::string_view text) {
    if (t_hold) {
        t_hold->entries_.push_back({level, std::string(text)});
        return;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.printing && level >= s.printLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    for (Capture* c : s.captures)
        c->entries_.push_back({level, std::string(text)});
}

std::string Escaped(std::string_view text, size_t max) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    while (i < text.size() && out.size() < max) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length of the UTF-8 sequence starting here; 0 when it is none.
        size_t n = c < 0x80                          ? 1
                   : (c & 0xe0) == 0xc0 && c >= 0xc2 ? 2
                   : (c & 0xf0) == 0xe0              ? 3
                   : (c & 0xf8) == 0xf0 && c <= 0xf4 ? 4
                                                     : 0;
        for (size_t k = 1; k < n; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) n = 0;
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f || n == 0) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
            n = 1;
        } else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            // U+0080 .. U+009F: some terminals take U+009B as the start of an escape.
            out += "\\u00";
            out += hex[static_cast<unsigned char>(text[i + 1]) >> 4];
            out += hex[text[i + 1] & 0xf];
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void SetPrintLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().printLevel = level;
}

void SetPrinting(bool on) {
    std::lock_guard lock(state().mutex);
    state().printing = on;
}

Hold::Hold() : outer_(t_hold) {
    t_hold = this;
}

Hold::~Hold() {
    t_hold = outer_;
}

void Replay(const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        Write(e.level, e.text);
}

Capture::Capture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

Capture::~Capture() {
    std::lock_guard lock(state().mutex);
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Capture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

size_t Capture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

}  // namespace eng::log
