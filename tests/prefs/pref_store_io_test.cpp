// Commit behaviour seen from the file system, through the fault VFS: it counts
// every file operation SQLite makes and can fail writes the way a full or
// failing disk does.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/fault_vfs.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

using eng::test::Fault;
using eng::test::g_fault;
using eng::test::g_fileOps;
using eng::test::ShimVfs;

// The WAL format stores its numbers big-endian, so the value is built by shifts and does not
// depend on the host's byte order. Widening to uint32_t before the shift keeps a first byte of
// 0x80 or more out of the sign bit of an int. Bytes 00 00 10 00 give 4096.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Transactions in the WAL, read from the file itself: a frame that ends a
// transaction records the database size, every other frame records zero.
int WalCommits(const std::string& dbPath) {
    std::ifstream in(dbPath + "-wal", std::ios::binary);
    std::string wal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing WAL reads as an empty string and counts as no commits. The check also guards the
    // header reads below, at offsets 8 and 16 of the 32-byte WAL header.
    if (wal.size() < 32) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(wal.data());
    const uint32_t pageSize = BigEndian32(bytes + 8);
    int commits = 0;
    // A frame is a 24-byte header followed by one page, so with 4096-byte pages the frames start
    // at 32, 4152, 8272 and so on. A frame cut short at the end of the file fails the loop
    // condition and is not counted.
    for (size_t off = 32; off + 24 + pageSize <= wal.size(); off += 24 + pageSize) {
        // Frames whose salt differs from the header's are leftovers of an earlier WAL cycle.
        if (std::memcmp(bytes + off + 8, bytes + 16, 8) != 0) break;
        if (BigEndian32(bytes + off + 4) != 0) ++commits;
    }
    return commits;
}

// Gives each test its own directory. The injected fault is a global, so it is reset both before
// and after a test; otherwise one that stops early would leave later tests with failing writes.
class PrefStoreIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "prefs-io-XXXXXX";
        // mkdtemp replaces the X's in place, so tmpl holds the real directory name only after this
        // call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
        g_fault = Fault::None;
    }
    void TearDown() override {
        g_fault = Fault::None;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Only stores opened here name the fault VFS. The tests open their second readers without it,
    // so that what they see does not pass through the injected fault.
    std::unique_ptr<PrefStore> OpenShimmed() { return PrefStore::Open(path_, ShimVfs()); }

    fs::path dir_;
    std::string path_;
};

// Pending changes are judged against the last committed values, not by counting Set calls. Every
// case therefore has to end with i, f and s exactly as committed at the start.
TEST_F(PrefStoreIoTest, CommitWithoutARealChangeTouchesNoFile) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> frame;
    };
    const Case cases[] = {
        {"nothing set", [](PrefStore&) {}},
        {"same int", [](PrefStore& s) { s.SetInt("i", 5); }},
        {"same float", [](PrefStore& s) { s.SetFloat("f", 0.25f); }},
        {"same string", [](PrefStore& s) { s.SetString("s", "text"); }},
        {"changed and set back",
         [](PrefStore& s) {
             s.SetInt("i", 6);
             s.SetFloat("f", 1.f);
             s.SetString("s", "other");
             s.SetInt("i", 5);
             s.SetFloat("f", 0.25f);
             s.SetString("s", "text");
         }},
        {"added and cleared back",
         [](PrefStore& s) {
             s.SetInt("new", 1);
             // Clear drops the three committed keys as well, so they must be set again. "new" was
             // never committed, and its addition and removal cancel out.
             s.Clear();
             s.SetInt("i", 5);
             s.SetFloat("f", 0.25f);
             s.SetString("s", "text");
         }},
    };
    auto s = OpenShimmed();
    s->SetInt("i", 5);
    s->SetFloat("f", 0.25f);
    s->SetString("s", "text");
    ASSERT_TRUE(s->Commit());
    const uint64_t commits = s->CommitCount();
    const int walCommits = WalCommits(path_);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.frame(*s);
        EXPECT_EQ(s->PendingChanges(), 0u);
        // Sampled after the frame's sets and right before Commit, so the difference covers the
        // commit alone and not the opening or the first real commit.
        const long opsBefore = g_fileOps;
        EXPECT_TRUE(s->Commit());
        EXPECT_EQ(g_fileOps - opsBefore, 0);
        EXPECT_EQ(s->CommitCount(), commits);
        EXPECT_EQ(WalCommits(path_), walCommits);
    }
    EXPECT_EQ(s->GetInt("i"), 5);
    EXPECT_EQ(s->Size(), 3u);
}

TEST_F(PrefStoreIoTest, AllChangesOfAFrameAreOneTransaction) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> frame;
        // Number of keys whose final state differs from the committed a, b and c, with removed
        // keys included.
        size_t changes;
        std::vector<std::string> keys;  // what a second reader of the file then sees
    };
    const Case cases[] = {
        {"ten new keys",
         [](PrefStore& s) {
             for (int i = 0; i < 10; ++i)
                 s.SetInt(std::string("n").append(std::to_string(i)), i);
         },
         10,
         {"a", "b", "c", "n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"}},
        {"changed types and values",
         [](PrefStore& s) {
             s.SetString("a", "now text");
             s.SetInt("b", 2);
             s.SetFloat("c", 3.5f);
         },
         3,
         {"a", "b", "c"}},
        {"clear", [](PrefStore& s) { s.Clear(); }, 3, {}},
        {"clear and set one",
         [](PrefStore& s) {
             // Three removals (a, b, c) and one addition (z) make the expected four changes.
             s.Clear();
             s.SetInt("z", 1);
         },
         4,
         {"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty directory, so the previous case's keys and WAL frames do
        // not enter its counts. The stores of the previous round are already closed here, as they
        // are local to the loop body.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto s = OpenShimmed();
        s->SetInt("a", 1);
        s->SetFloat("b", 2.f);
        s->SetString("c", "3");
        ASSERT_TRUE(s->Commit());
        const uint64_t commits = s->CommitCount();
        const int walCommits = WalCommits(path_);

        c.frame(*s);
        EXPECT_EQ(s->PendingChanges(), c.changes);
        ASSERT_TRUE(s->Commit());
        EXPECT_EQ(s->PendingChanges(), 0u);
        EXPECT_EQ(s->CommitCount(), commits + 1);
        // Ten changed keys must still add just one transaction-ending frame. One transaction per
        // key would add ten.
        EXPECT_EQ(WalCommits(path_), walCommits + 1);

        auto reader = PrefStore::Open(path_);  // while the writer is still open
        EXPECT_EQ(reader->Keys(), c.keys);
        EXPECT_EQ(reader->Keys(), s->Keys());
        for (const std::string& k : c.keys) {
            // A getter asked for another type gives its default in both stores, so these
            // comparisons hold for a key of whatever type.
            EXPECT_EQ(reader->TypeOf(k), s->TypeOf(k)) << k;
            EXPECT_EQ(reader->GetString(k), s->GetString(k)) << k;
            EXPECT_EQ(reader->GetInt(k), s->GetInt(k)) << k;
        }
    }
}

// Sets that look alike but are not the same value: each must reach the file.
TEST_F(PrefStoreIoTest, LookalikeValuesAreChanges) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> set;
        std::function<bool(const PrefStore&)> holds;
    };
    // Two NaNs that differ only in their low bits. Comparing floats with == could not tell a
    // changed NaN from an unchanged one, and would call 0 and -0 equal, so the change check has to
    // work on the bits.
    const float nan1 = std::bit_cast<float>(0x7fc00001u);
    const float nan2 = std::bit_cast<float>(0x7fc00002u);
    const Case cases[] = {
        {"int to float of the same number", [](PrefStore& s) { s.SetFloat("i", 5.f); },
         [](const PrefStore& s) {
             return s.TypeOf("i") == PrefStore::Type::Float && s.GetFloat("i") == 5.f;
         }},
        {"int to string of the same digits", [](PrefStore& s) { s.SetString("i", "5"); },
         [](const PrefStore& s) { return s.GetString("i") == "5"; }},
        {"zero to minus zero", [](PrefStore& s) { s.SetFloat("zero", -0.f); },
         [](const PrefStore& s) { return std::signbit(s.GetFloat("zero")); }},
        {"NaN to another NaN", [=](PrefStore& s) { s.SetFloat("nan", nan2); },
         [=](const PrefStore& s) {
             // NaN == NaN is false, so the bits are compared instead.
             return std::bit_cast<uint32_t>(s.GetFloat("nan")) == std::bit_cast<uint32_t>(nan2);
         }},
        {"string case", [](PrefStore& s) { s.SetString("s", "Text"); },
         [](const PrefStore& s) { return s.GetString("s") == "Text"; }},
        {"absent to empty string", [](PrefStore& s) { s.SetString("new", ""); },
         [](const PrefStore& s) { return s.HasKey("new") && s.GetString("new", "x").empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto s = OpenShimmed();
        s->SetInt("i", 5);
        s->SetFloat("zero", 0.f);
        s->SetFloat("nan", nan1);
        s->SetString("s", "text");
        ASSERT_TRUE(s->Commit());
        const int walCommits = WalCommits(path_);

        c.set(*s);
        EXPECT_EQ(s->PendingChanges(), 1u);
        ASSERT_TRUE(s->Commit());
        EXPECT_EQ(WalCommits(path_), walCommits + 1);
        EXPECT_TRUE(c.holds(*s));
        // The same check on a second store, which has to load the value from the file while the
        // writer is still open.
        EXPECT_TRUE(c.holds(*PrefStore::Open(path_)));
    }
}

// Adds the kind of write failure as a parameter to the directory handling of the base fixture, so
// the test body runs once per fault.
class PrefStoreFaultTest : public PrefStoreIoTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(PrefStoreFaultTest, FailedCommitKeepsTheFileAndRetriesLater) {
    auto s = OpenShimmed();
    s->SetInt("level", 1);
    s->SetString("name", "before");
    s->SetInt("doomed", 3);
    ASSERT_TRUE(s->Commit());

    eng::log::Capture cap;
    g_fault = GetParam();
    s->SetInt("level", 2);
    s->SetString("name", std::string(200000, 'n'));  // more than fits in the WAL's space
    s->SetFloat("added", 1.5f);
    // Clear is what removes "doomed", since it is not set again below. The sets before it are
    // superseded, and only the final state may count as pending.
    s->Clear();
    s->SetInt("level", 2);
    s->SetString("name", std::string(200000, 'n'));
    s->SetFloat("added", 1.5f);
    // Beyond SQLite's page cache, so the failure also hits while the
    // transaction is still writing, not only at its commit.
    for (int i = 0; i < 24; ++i)
        s->SetString("big" + std::to_string(i), std::string(200000, 'a' + i));
    // Stands for five frames that each retry the same pending changes. None may succeed, and only
    // the first may log.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(s->Commit());
    EXPECT_EQ(cap.entries().size(), 1u);  // one line, not one per frame
    EXPECT_EQ(cap.Count(path_), 1u);
    ASSERT_FALSE(cap.entries().empty());
    EXPECT_EQ(cap.entries()[0].level, eng::log::Level::Error);
    // level, name, added and the removal of doomed are 4, and big0 to big23 are 24, which makes
    // 28. A failed commit must not drop any of them.
    EXPECT_EQ(s->PendingChanges(), 28u);
    EXPECT_EQ(s->CommitCount(), 1u);

    // The game goes on in memory.
    EXPECT_EQ(s->GetInt("level"), 2);
    EXPECT_EQ(s->GetString("name").size(), 200000u);
    EXPECT_FALSE(s->HasKey("doomed"));

    {  // The file still holds the last committed state.
        // Opened without the fault VFS, and closed by the braces before the retry below.
        auto onDisk = PrefStore::Open(path_);
        EXPECT_EQ(onDisk->GetInt("level"), 1);
        EXPECT_EQ(onDisk->GetString("name"), "before");
        EXPECT_EQ(onDisk->GetInt("doomed"), 3);
        EXPECT_FALSE(onDisk->HasKey("added"));
        EXPECT_FALSE(onDisk->HasKey("big0"));
    }

    g_fault = Fault::None;
    // Nothing is set again before this call: the changes kept from the failed attempts are enough
    // to write the whole state.
    EXPECT_TRUE(s->Commit());
    EXPECT_EQ(s->PendingChanges(), 0u);
    EXPECT_TRUE(cap.Contains("works again"));
    {
        auto onDisk = PrefStore::Open(path_);
        EXPECT_EQ(onDisk->GetInt("level"), 2);
        EXPECT_EQ(onDisk->GetString("name").size(), 200000u);
        EXPECT_EQ(onDisk->GetFloat("added"), 1.5f);
        EXPECT_FALSE(onDisk->HasKey("doomed"));
        // 'a' + 23 is 'x'. This is the last value set before the failure, so it shows that the
        // retry wrote the large values to the end.
        EXPECT_EQ(onDisk->GetString("big23"), std::string(200000, 'a' + 23));
    }

    // A new failure after a success is reported again.
    cap.Clear();
    g_fault = GetParam();
    // More than the WAL's space, which SQLite reuses after a checkpoint.
    const size_t bigger = static_cast<size_t>(fs::file_size(path_ + "-wal")) + 100000;
    s->SetString("name", std::string(bigger, 'm'));
    EXPECT_FALSE(s->Commit());
    EXPECT_FALSE(s->Commit());
    // The capture was emptied before this failure, so the one line belongs to it, and the second
    // failed attempt added none.
    EXPECT_EQ(cap.entries().size(), 1u);
    g_fault = Fault::None;
    EXPECT_TRUE(s->Commit());
    // Closed first, so that the value checked below comes from the file and not from this store's
    // memory.
    s.reset();
    s = PrefStore::Open(path_);
    EXPECT_EQ(s->GetString("name").size(), bigger);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefStoreFaultTest, ::testing::Values(Fault::IoError, Fault::DiskFull),
                         [](const auto& p) { return p.param == Fault::IoError ? "IoError" : "DiskFull"; });

}  // namespace
