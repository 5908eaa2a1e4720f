// The store under SIGKILL: a child commits in a loop and reports each commit
// the moment Commit() returns; the parent kills it at a random moment and
// checks what the file kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/store_kill.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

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
        const eng::test::KillOutcome run = eng::test::CommitUntilKilled(
            path, std::chrono::microseconds(newInstall ? startupDelayUs(rng) : delayUs(rng)), lastReported,
            newInstall ? eng::test::KillFrom::Start : eng::test::KillFrom::FirstCommit);
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.killed) << "child ended by itself with " << run.exitStatus;
        lastReported = run.lastReported;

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
