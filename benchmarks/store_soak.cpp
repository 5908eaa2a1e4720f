// Kills a committing process at random moments, many times over, and checks
// after each kill that the store opens cleanly and kept every commit the
// process had seen succeed.
//
//   store_soak [cycles=1000] [dir]
//
// Without a dir it works in a fresh temporary one and removes it afterwards.
// Exit status 0 when nothing went wrong.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/store_kill.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

constexpr const char* kFileName = "soak.db";

// Only the soak's own files: the directory may be the caller's.
void RemoveStore(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().rfind(kFileName, 0) == 0) fs::remove_all(entry.path(), ec);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (cycles <= 0) {
        std::fprintf(stderr, "usage: %s [cycles=1000] [dir]\n", argv[0]);
        return 2;
    }
    fs::path dir;
    bool ownDir = false;
    if (argc > 2) {
        dir = argv[2];
        std::error_code ec;
        fs::create_directories(dir, ec);
    } else {
        std::string tmpl = (fs::temp_directory_path() / "store-soak-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            return 2;
        }
        dir = tmpl;
        ownDir = true;
    }
    const std::string path = (dir / kFileName).string();
    RemoveStore(dir);

    eng::log::SetPrinting(false);
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 15000);
    std::uniform_int_distribution<int> startupDelayUs(0, 1500);

    int kills = 0, failedOpens = 0, lostCommits = 0, tornCommits = 0, childErrors = 0;
    long commitsSeen = 0;
    int lastReported = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // Every so often a new install, so the kill also lands while the file is created.
        const bool newInstall = cycle % 4 == 0;
        if (newInstall) {
            RemoveStore(dir);
            lastReported = 0;
        }
        const eng::test::KillOutcome run = eng::test::CommitUntilKilled(
            path, std::chrono::microseconds(newInstall ? startupDelayUs(rng) : delayUs(rng)), lastReported);
        if (!run.started) {
            std::perror("pipe or fork");
            return 2;
        }
        if (run.killed)
            ++kills;
        else
            ++childErrors;  // the child gave up on its own: a commit failed
        commitsSeen += run.lastReported - lastReported;
        lastReported = run.lastReported;

        eng::log::Capture cap;
        auto s = PrefStore::Open(path);
        if (!cap.entries().empty() || !s->IsPersistent()) {
            ++failedOpens;
            for (const auto& e : cap.entries())
                std::fprintf(stderr, "cycle %d: %s\n", cycle, e.text.c_str());
        }
        const int counter = s->GetInt("counter");
        if (counter < lastReported) ++lostCommits;
        if (!eng::test::ConsistentCommit(*s, counter)) ++tornCommits;
        lastReported = counter;
    }

    if (ownDir) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::printf(
        "store soak: %d kills, %d failed opens, %d lost commits, %d torn commits (%ld commits, %d child "
        "errors)\n",
        kills, failedOpens, lostCommits, tornCommits, commitsSeen, childErrors);
    return failedOpens + lostCommits + tornCommits + childErrors == 0 ? 0 : 1;
}
