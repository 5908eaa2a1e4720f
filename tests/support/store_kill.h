#pragma once

// One kill of a committing process, shared by the store's kill test and the
// longer kill soak of the benchmarks: a child commits in a loop and reports
// each commit the moment Commit() returns; the parent kills it after a delay
// and collects what it reported.

#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/prefs/pref_store.h"
#include "tests/support/child_process.h"

namespace eng::test {

// Every commit writes the counter together with values derived from it, so a
// torn transaction shows up as a mismatch after reopening.
inline void WriteCommit(PrefStore& s, int i) {
    s.SetInt("counter", i);
    s.SetFloat("counter_f", static_cast<float>(i) * 0.5f);
    s.SetString("counter_s", "commit " + std::to_string(i));
    s.SetInt("slot" + std::to_string(i % 16), i);
}

inline bool ConsistentCommit(const PrefStore& s, int counter) {
    return counter == 0 || (s.GetFloat("counter_f") == static_cast<float>(counter) * 0.5f &&
                            s.GetString("counter_s") == "commit " + std::to_string(counter) &&
                            s.GetInt("slot" + std::to_string(counter % 16)) == counter);
}

struct KillOutcome {
    bool started = false;  // the pipe and the fork worked
    bool killed = false;   // false: the child ended by itself (a commit failed)
    int exitStatus = 0;    // when not killed
    int lastReported;      // the last commit the child reported, or the one passed in
};

// Where the kill's delay counts from: the child's start (kills around the
// opening and creation of the file), or its first commit (kills in the commit
// loop, however slowly the child starts: under an emulator the opening alone
// can outlast every delay).
enum class KillFrom { Start, FirstCommit };

inline KillOutcome CommitUntilKilled(const std::string& path, std::chrono::microseconds delay,
                                     int lastReported, KillFrom from = KillFrom::Start) {
    KillOutcome out;
    out.lastReported = lastReported;
    ChildProcess child([&](const ChildProcess::Channel& parent) {
        auto s = PrefStore::Open(path);
        for (int i = s->GetInt("counter") + 1; i < (1 << 30); ++i) {
            WriteCommit(*s, i);
            if (!s->Commit()) _exit(3);
            if (!parent.Report(&i, sizeof i)) _exit(4);
        }
    });
    if (!child.started()) return out;
    out.started = true;
    if (from == KillFrom::FirstCommit) {
        int first;
        if (child.Read(&first, sizeof first)) out.lastReported = first;
    }
    std::this_thread::sleep_for(delay);
    child.Kill();
    const int status = child.Wait();
    out.killed = WIFSIGNALED(status);
    if (!out.killed) out.exitStatus = WEXITSTATUS(status);
    // The pipe still holds whatever the child wrote before it died.
    int v;
    while (child.Read(&v, sizeof v))
        out.lastReported = v;
    return out;
}

}  // namespace eng::test
