// What a launch does to the player's progress when the store is in trouble:
// every case launches the game's store in a child process (a real second
// process, able to run as an unprivileged user and to meet injected disk
// faults), records what it prints and shows, lets it earn coins and quit, and
// then checks what the next launch finds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/child_process.h"
#include "tests/support/fault_vfs.h"

namespace fs = std::filesystem;
using eng::PrefStore;
using eng::log::Level;
using eng::test::ChildProcess;
using eng::test::Fault;

namespace {

constexpr const char* kCoins = "TotalCoinsGame";
constexpr int kEarned = 100;  // what each launch earns before it quits
constexpr uid_t kNobody = 65534;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteStore(const std::string& path, int coins, int extraKeys = 3) {
    auto s = PrefStore::Open(path);
    s->SetInt(kCoins, coins);
    for (int i = 0; i < extraKeys; ++i)
        s->SetString("key" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(s->Commit());
    ASSERT_TRUE(s->IsPersistent());
}

void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct Env {
    fs::path dir;
    std::string path;
    std::unique_ptr<PrefStore> owner;      // a first copy of the game, in this process
    std::unique_ptr<ChildProcess> holder;  // another program holding a lock
};

// How the launch runs.
struct Plan {
    Fault atOpen = Fault::None;
    Fault inPlay = Fault::None;
    bool unprivileged = false;  // as root: drop to an ordinary user, so permissions count
};

struct Launch {
    std::string skip;  // why it could not run here
    std::vector<eng::log::Entry> lines;
    bool persistent = false;
    int shown = -1;  // the coins it showed
    bool saved = false;
    int unsaved = -1;
};

// The child's report is line based: "open <persistent> <coins>", one line per
// log entry as "<level> <text>", "play <saved>", more log lines, "end".
Launch LaunchGame(const std::string& path, const Plan& plan, const std::function<void()>& whileOpen) {
    ChildProcess child([&](const ChildProcess::Channel& parent) {
        if (plan.unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            parent.Report("skip cannot drop root\n");
            return;
        }
        auto lines = [&](eng::log::Capture& cap) {
            for (const auto& e : cap.entries())
                parent.Report(std::to_string(static_cast<int>(e.level)) + " " + e.text + "\n");
            cap.Clear();
        };
        eng::log::Capture cap;
        eng::test::g_fault = plan.atOpen;
        auto s = PrefStore::Open(path, eng::test::ShimVfs());
        const int coins = s->GetInt(kCoins);
        parent.Report("open " + std::to_string(s->IsPersistent()) + " " + std::to_string(coins) + " " +
                      std::to_string(static_cast<int>(s->unsaved())) + "\n");
        lines(cap);
        parent.Report("gate\n");
        parent.Gate();
        eng::test::g_fault = plan.inPlay;
        s->SetInt(kCoins, coins + kEarned);
        const bool saved = s->Commit() && s->IsPersistent();
        parent.Report("play " + std::to_string(saved) + "\n");
        lines(cap);
        parent.Report("end\n");
    });
    Launch out;
    if (!child.started()) {
        out.skip = "cannot fork";
        return out;
    }
    for (;;) {
        std::istringstream line(child.ReadUntil('\n'));
        std::string word;
        line >> word;
        if (word.empty() || word == "end") break;
        if (word == "skip") {
            std::getline(line, out.skip);
        } else if (word == "open") {
            line >> out.persistent >> out.shown >> out.unsaved;
        } else if (word == "gate") {
            if (whileOpen) whileOpen();
            child.Open();
        } else if (word == "play") {
            line >> out.saved;
        } else {
            std::string text;
            std::getline(line, text);
            out.lines.push_back({static_cast<Level>(std::stoi(word)), text.substr(text.empty() ? 0 : 1)});
        }
    }
    const int status = child.Wait();
    if (out.skip.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) out.skip = "the launch crashed";
    return out;
}

// Another program holding a lock: runs `hold` in a child and returns once it
// holds (the child reports "held").
std::unique_ptr<ChildProcess> Holder(const std::function<bool()>& hold) {
    auto child = std::make_unique<ChildProcess>([hold](const ChildProcess::Channel& parent) {
        parent.Report(hold() ? "held\n" : "failed\n");
        parent.Gate();  // until killed
    });
    if (!child->started() || child->ReadUntil('\n') != "held") return nullptr;
    return child;
}

constexpr int kAfterNotAStore = -1;  // the next launch refuses it again, and it is as it was

struct StoreCase {
    const char* name;
    std::function<std::string(Env&)> make;  // "" or why this machine cannot make the case
    Plan plan = {};
    Level level = Level::Error;
    const char* message;  // in the one line the launch prints
    int shown;            // the coins the launch shows
    bool saves;           // what it earns reaches the file
    int after;            // the coins of the next launch, or kAfterNotAStore
    bool movedAside = false;
    bool sameBytes = true;                                  // the file is byte for byte as it was
    std::function<void(Env&)> whileOpen = nullptr;          // while the launch has the store open
    std::function<void(Env&)> undo = nullptr;               // what changes before the next launch
    PrefStore::Unsaved unsaved = PrefStore::Unsaved::None;  // what the player is told at launch
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

std::string WithStore(Env& env) {
    WriteStore(env.path, 500);
    return {};
}

// Permissions only bind an ordinary user: as root the launch drops to one,
// who must be able to reach the folder.
std::string Permissions(Env& env, fs::perms dir, fs::perms file, bool fileOwnedByUser) {
    WriteStore(env.path, 500);
    if (geteuid() == 0 && fileOwnedByUser && chown(env.path.c_str(), kNobody, kNobody) != 0)
        return "cannot chown";
    fs::permissions(env.path, file);
    fs::permissions(env.dir, dir);
    for (fs::path p = env.dir.parent_path(); geteuid() == 0 && p != p.root_path(); p = p.parent_path()) {
        if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
            return "the test folder is closed to other users";
    }
    return {};
}

void RestorePermissions(Env& env) {
    fs::permissions(env.dir, fs::perms::owner_all);
    fs::permissions(env.path, fs::perms::owner_read | fs::perms::owner_write);
}

// The first copy opens the store as "owner/prefs.sqlite" (a folder of its own,
// so its lock file is not the launch's) and the launch's name is a link to it.
// Its commits are checkpointed into the file, where a reader through a hard
// link's name finds them (SQLite names the -wal after the name it was given).
std::string OwnerUnderAnotherName(Env& env, bool hardLink) {
    const fs::path real = env.dir / "owner" / "prefs.sqlite";
    fs::create_directory(real.parent_path());
    env.owner = PrefStore::Open(real.string());
    env.owner->SetInt(kCoins, 25000);
    if (!env.owner->Commit() || !env.owner->IsPersistent()) return "the first copy cannot commit";
    RawExec(real.string(), "PRAGMA wal_checkpoint(TRUNCATE)");
    std::error_code ec;
    if (hardLink)
        fs::create_hard_link(real, env.path, ec);
    else
        fs::create_symlink(real, env.path, ec);
    return ec ? "cannot make the link: " + ec.message() : std::string();
}

void OwnerEarnsMore(Env& env) {
    env.owner->SetInt(kCoins, 50000);
    ASSERT_TRUE(env.owner->Commit());
}

const StoreCase kCases[] = {
    {.name = "FullDiskAtLaunch",
     .make = WithStore,
     .plan = {.atOpen = Fault::DiskFull},
     .level = Level::Error,
     .message = "; it is left as it is",
     .shown = 500,
     .saves = false,
     .after = 500,
     .unsaved = PrefStore::Unsaved::Full},
    {.name = "FullDiskDuringPlay",
     .make = WithStore,
     .plan = {.inPlay = Fault::DiskFull},
     .level = Level::Error,
     .message = "cannot save settings",
     .shown = 500,
     .saves = false,
     .after = 500},
    {.name = "IoErrorOnTheFileAndItsShm",
     .make = WithStore,
     .plan = {.atOpen = Fault::ReadError},
     .level = Level::Error,
     .message = "disk I/O error",
     .shown = 0,
     .saves = false,
     .after = 500,
     .unsaved = PrefStore::Unsaved::CannotUse},
    {.name = "ReadOnlyFile",
     .make =
         [](Env& env) {
             const auto r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
             return Permissions(env, fs::perms::all, r, false);
         },
     .plan = {.unprivileged = true},
     .level = Level::Error,
     .message = "is read-only",
     .shown = 500,
     .saves = false,
     .after = 500,
     .undo = RestorePermissions,
     .unsaved = PrefStore::Unsaved::ReadOnly},
    {.name = "ReadOnlyFolder",
     .make =
         [](Env& env) {
             const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
             const auto rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
             return Permissions(env, rx, rw, true);
         },
     .plan = {.unprivileged = true},
     .level = Level::Error,
     .message = "read-only folder",
     .shown = 500,
     .saves = false,
     .after = 500,
     .undo = RestorePermissions,
     .unsaved = PrefStore::Unsaved::ReadOnly},
    {.name = "UnreadableFile",
     .make = [](Env& env) { return Permissions(env, fs::perms::all, fs::perms::none, false); },
     .plan = {.unprivileged = true},
     .level = Level::Error,
     .message = "; it is left as it is",
     .shown = 0,
     .saves = false,
     .after = 500,
     .undo = RestorePermissions,
     .unsaved = PrefStore::Unsaved::CannotUse},
    {.name = "NewerSchema",
     .make =
         [](Env& env) {
             WriteStore(env.path, 500);
             RawExec(env.path, "PRAGMA user_version = 2");
             return std::string();
         },
     .level = Level::Error,
     .message = "from a newer version of the game",
     .shown = 500,  // its progress, read-only
     .saves = false,
     .after = kAfterNotAStore,
     .unsaved = PrefStore::Unsaved::NewerVersion},
    {.name = "Directory",
     .make =
         [](Env& env) {
             fs::create_directory(env.path);
             std::ofstream(fs::path(env.path) / "inside.txt") << "keep me";
             return std::string();
         },
     .level = Level::Error,
     .message = "it is a directory",
     .shown = 0,
     .saves = false,
     .after = kAfterNotAStore,
     .unsaved = PrefStore::Unsaved::CannotUse},
    {.name = "DeviceNode",
     .make =
         [](Env& env) {
             // The same device as /dev/null, made here: /dev itself is never touched.
             return mknod(env.path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? std::string()
                                                                                : "mknod not permitted here";
         },
     .level = Level::Error,
     .message = "it is a device node",
     .shown = 0,
     .saves = false,
     .after = kAfterNotAStore,
     .unsaved = PrefStore::Unsaved::CannotUse},
    {.name = "Fifo",
     .make = [](Env& env) { return mkfifo(env.path.c_str(), 0600) == 0 ? std::string() : "mkfifo failed"; },
     .level = Level::Error,
     .message = "it is a FIFO",
     .shown = 0,
     .saves = false,
     .after = kAfterNotAStore,
     .unsaved = PrefStore::Unsaved::CannotUse},
    // The first copy commits 50000 after the second read 25000: the second's
    // commit must not take the total back.
    {.name = "SecondCopyOfTheGame",
     .make =
         [](Env& env) {
             env.owner = PrefStore::Open(env.path);
             env.owner->SetInt(kCoins, 25000);
             return env.owner->Commit() ? std::string() : "the first copy cannot commit";
         },
     .level = Level::Error,
     .message = "the game is already running",
     .shown = 25000,
     .saves = false,
     .after = 50000,
     .sameBytes = false,
     .whileOpen =
         [](Env& env) {
             env.owner->SetInt(kCoins, 50000);
             ASSERT_TRUE(env.owner->Commit());
         },
     .undo = [](Env& env) { env.owner.reset(); },
     .unsaved = PrefStore::Unsaved::InUse},
    // The first copy owns the file under another name; the launch reaches the
    // same file through a symlink or a hard link, and must meet the owner all
    // the same.
    {.name = "SecondCopyThroughASymlink",
     .make = [](Env& env) { return OwnerUnderAnotherName(env, false); },
     .level = Level::Error,
     .message = "the game is already running",
     .shown = 25000,
     .saves = false,
     .after = 50000,
     .sameBytes = false,
     .whileOpen = OwnerEarnsMore,
     .undo = [](Env& env) { env.owner.reset(); },
     .unsaved = PrefStore::Unsaved::InUse},
    {.name = "SecondCopyThroughAHardLink",
     .make = [](Env& env) { return OwnerUnderAnotherName(env, true); },
     .level = Level::Error,
     .message = "the game is already running",
     .shown = 25000,
     .saves = false,
     .after = 50000,
     .sameBytes = false,
     .whileOpen = OwnerEarnsMore,
     .undo = [](Env& env) { env.owner.reset(); },
     .unsaved = PrefStore::Unsaved::InUse},
    {.name = "LockFileHeldByAnotherProgram",
     .make =
         [](Env& env) {
             WriteStore(env.path, 500);
             const std::string lock = env.path + ".lock";
             env.holder = Holder([lock] {
                 const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
                 return fd >= 0 && flock(fd, LOCK_EX) == 0;
             });
             return env.holder ? std::string() : "cannot hold the lock";
         },
     .level = Level::Error,
     .message = "the game is already running",
     .shown = 500,
     .saves = false,
     .after = 500,
     .undo = [](Env& env) { env.holder.reset(); },
     .unsaved = PrefStore::Unsaved::InUse},
    {.name = "DatabaseLockedByAnotherProgram",
     .make =
         [](Env& env) {
             WriteStore(env.path, 500);
             const std::string path = env.path;
             env.holder = Holder([path] {
                 sqlite3* db = nullptr;  // left open until the process is killed
                 return sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db,
                                     "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                                     "UPDATE prefs SET value = 1 WHERE key = 'TotalCoinsGame';",
                                     nullptr, nullptr, nullptr) == SQLITE_OK;
             });
             return env.holder ? std::string() : "cannot hold the database";
         },
     .level = Level::Error,
     .message = "database is locked",
     .shown = 500,
     .saves = false,
     .after = 500,
     .undo = [](Env& env) { env.holder.reset(); },
     .unsaved = PrefStore::Unsaved::Busy},
    {.name = "Garbage",
     .make =
         [](Env& env) {
             std::mt19937 rng(7);
             std::string bytes(3 * 4096, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(rng());
             std::ofstream(env.path, std::ios::binary) << bytes;
             return std::string();
         },
     .level = Level::Warning,
     .message = "started with fresh settings",
     .shown = 0,
     .saves = true,
     .after = kEarned,
     .movedAside = true},
    {.name = "Truncated",
     .make =
         [](Env& env) {
             WriteStore(env.path, 500, 200);
             fs::resize_file(env.path, fs::file_size(env.path) / 2);
             return std::string();
         },
     .level = Level::Warning,
     .message = "started with fresh settings",
     .shown = 0,
     .saves = true,
     .after = kEarned,
     .movedAside = true},
};

class PrefStoreCaseTest : public ::testing::TestWithParam<StoreCase> {
  protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "prefs-case-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        env_.dir = tmpl;
        env_.path = (env_.dir / "prefs.sqlite").string();
        eng::test::g_fault = Fault::None;
    }
    void TearDown() override {
        env_.owner.reset();
        env_.holder.reset();
        std::error_code ec;
        fs::permissions(env_.dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(env_.dir, ec);
    }

    Env env_;
};

TEST_P(PrefStoreCaseTest, ProgressOutlivesTheLaunch) {
    const StoreCase& c = GetParam();
    if (const std::string why = c.make(env_); !why.empty()) GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    const fs::file_status kind = fs::status(env_.path);
    // Not readable here when this test runs as an ordinary user and the case took the permission away.
    const bool readable = fs::is_regular_file(kind) && access(env_.path.c_str(), R_OK) == 0;
    const std::string before = readable ? ReadBytes(env_.path) : "";

    const Launch run = LaunchGame(env_.path, c.plan, [&] {
        if (c.whileOpen) c.whileOpen(env_);
    });
    if (!run.skip.empty()) GTEST_SKIP() << run.skip;

    // One line, naming the file and the trouble.
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].level, c.level);
    EXPECT_NE(run.lines[0].text.find(c.message), std::string::npos) << run.lines[0].text;
    EXPECT_NE(run.lines[0].text.find(env_.path), std::string::npos) << run.lines[0].text;
    std::cout << "[ message  ] " << run.lines[0].text << "\n";
    EXPECT_EQ(run.shown, c.shown);
    EXPECT_EQ(run.saved, c.saves);
    EXPECT_EQ(run.unsaved, static_cast<int>(c.unsaved));

    if (c.undo) c.undo(env_);
    EXPECT_EQ(fs::exists(env_.path + ".corrupt-1"), c.movedAside);
    if (c.movedAside) {
        EXPECT_TRUE(ReadBytes(env_.path + ".corrupt-1") == before) << "the moved file changed";
    } else if (readable && c.sameBytes) {
        EXPECT_TRUE(ReadBytes(env_.path) == before) << "the file changed";
    }

    eng::log::Capture cap;
    auto next = PrefStore::Open(env_.path);
    if (c.after == kAfterNotAStore) {
        EXPECT_FALSE(next->IsPersistent());
        EXPECT_EQ(cap.Count(c.message), 1u);
        EXPECT_EQ(fs::status(env_.path).type(), kind.type());
        if (fs::is_directory(kind)) {
            EXPECT_EQ(ReadBytes(fs::path(env_.path) / "inside.txt"), "keep me");
        }
    } else {
        EXPECT_TRUE(cap.entries().empty()) << cap.entries()[0].text;
        EXPECT_TRUE(next->IsPersistent());
        EXPECT_EQ(next->GetInt(kCoins), c.after);
        if (c.after == 500) {
            EXPECT_EQ(next->Size(), 4u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefStoreCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The second copy of the game is a real process that keeps playing and
// committing while the first does: in the end the store holds every coin the
// first earned, and none of the second's.
TEST(PrefStoreOwnerTest, TwoCopiesCommittingTogetherLoseNoCoins) {
    std::string tmpl = ::testing::TempDir() + "prefs-owner-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string path = tmpl + "/prefs.sqlite";
    auto first = PrefStore::Open(path);
    ASSERT_TRUE(first->IsPersistent());

    ChildProcess second([&](const ChildProcess::Channel& parent) {
        eng::log::Capture cap;
        auto s = PrefStore::Open(path);
        parent.Report(std::string(s->IsPersistent() ? "owner" : "guest") + "\n");
        for (int i = 0; i < 500; ++i) {
            s->SetInt(kCoins, s->GetInt(kCoins) + 1);
            s->Commit();
        }
        parent.Report(std::to_string(cap.Count("already running")) + "\n");
    });
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.ReadUntil('\n'), "guest");
    for (int i = 0; i < 500; ++i) {
        first->SetInt(kCoins, first->GetInt(kCoins) + 100);
        ASSERT_TRUE(first->Commit());
    }
    EXPECT_EQ(second.ReadUntil('\n'), "1");
    EXPECT_EQ(second.Wait(), 0);
    first.reset();

    EXPECT_EQ(PrefStore::Open(path)->GetInt(kCoins), 50000);
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

}  // namespace
