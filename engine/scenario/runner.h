#pragma once

#include <ostream>
#include <string>

#include "engine/scenario/ast.h"
#include "engine/scenario/host.h"

namespace eng::scenario {

// Exit codes of a scenario run.
inline constexpr int kAllPassed = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kScriptError = 2;
// The host asked to stop (a signal) before the script ended: neither a pass nor a failure.
inline constexpr int kStopped = 3;

// The most one command may run: an hour of game time for `wait` and `until ...
// within`, as many frames or fixed steps at 60 a second. A script asking for
// more is refused before it starts.
inline constexpr double kMaxCommandSeconds = 3600.0;
inline constexpr int kMaxCommandFrames = 216000;

// Runs a parsed script on a host. Writes one line per failed check, the
// script error if one stopped the run, and "N passed, M failed" last.
int Run(const Script& script, Host& host, std::ostream& out);

// Reads, parses and runs a script file; an unreadable or unparsable file is a script error.
int RunFile(const std::string& path, Host& host, std::ostream& out);

}  // namespace eng::scenario
