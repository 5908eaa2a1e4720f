// The store under SIGKILL: a child commits in a loop and reports each commit
// the moment Commit() returns; the parent kills it at a random moment and
// checks what the file kept.

#include <gtest/gtest.h>
#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

// Every commit writes the counter together with values derived from it, so a
// torn transaction shows up as a mismatch after reopening.
void Write(PrefStore& s, int i) {
    s.SetInt("counter", i);
    s.SetFloat("counter_f", static_cast<float>(i) * 0.5f);
    s.SetString("counter_s", "commit " + std::to_string(i));
    s.SetInt("slot" + std::to_string(i % 16), i);
}

[[noreturn]] void Child(const std::string& path, int reportFd) {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test run
#endif
    eng::log::SetPrinting(false);
    auto s = PrefStore::Open(path);
    for (int i = s->GetInt("counter") + 1; i < (1 << 30); ++i) {
        Write(*s, i);
        if (!s->Commit()) _exit(3);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

TEST(PrefStoreKillTest, KillAtAnyMomentLosesNoCommitAndNeverBreaksTheStore) {
    std::string tmpl = ::testing::TempDir() + "prefs-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{tmpl};
    const std::string path = (fs::path(tmpl) / "prefs.db").string();

    std::mt19937 rng(std::random_device{}());
    // Well into the commit loop, or (right after a new install) around the
    // creation of the file.
    std::uniform_int_distribution<int> delayUs(0, 15000);
    std::uniform_int_distribution<int> startupDelayUs(0, 1500);
    int lastReported = 0;
    int kept = 0;  // cycles whose store held a commit
    for (int cycle = 0; cycle < 40; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const bool newInstall = cycle % 4 == 0;
        if (newInstall) {
            fs::remove_all(tmpl);
            fs::create_directory(tmpl);
            lastReported = 0;
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Child(path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(newInstall ? startupDelayUs(rng) : delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);

        // The pipe still holds whatever the child wrote before it died.
        int v;
        while (read(fds[0], &v, sizeof v) == sizeof v)
            lastReported = v;
        close(fds[0]);

        eng::log::Capture cap;
        auto s = PrefStore::Open(path);
        EXPECT_TRUE(cap.entries().empty()) << cap.entries()[0].text;
        ASSERT_TRUE(s->IsPersistent());
        const int counter = s->GetInt("counter");
        EXPECT_GE(counter, lastReported);
        if (counter > 0) {
            EXPECT_EQ(s->GetFloat("counter_f"), static_cast<float>(counter) * 0.5f);
            EXPECT_EQ(s->GetString("counter_s"), "commit " + std::to_string(counter));
            EXPECT_EQ(s->GetInt("slot" + std::to_string(counter % 16)), counter);
        }
        lastReported = counter;
        kept += counter > 0;
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        EXPECT_GT(kept, 0) << "no kill landed after a commit";
    }
}

}  // namespace
