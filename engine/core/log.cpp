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
