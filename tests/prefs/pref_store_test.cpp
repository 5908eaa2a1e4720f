/*
 * Checks that keys, types and values survive a trip through the file, and that opening copes with
 * files that are missing, damaged, foreign or locked. The usual path is to set values, commit,
 * drop the store and open the same path again, so that the later reads come from disk and not from
 * memory. Helpers prepare the files from outside the store, with raw bytes or plain SQL, and a
 * table of such files drives one parameterized recovery test. Where the outcome of an open
 * matters, a log capture is started before it, because a recovery or a fallback to memory shows in
 * the log as well as in IsPersistent. Each test works in a directory of its own.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

// "s3" and the like. Built by appending: GCC 12 warns (falsely) about a
// one-letter literal + std::string at -O3.
std::string Numbered(const char* prefix, size_t i) {
    return std::string(prefix).append(std::to_string(i));
}

// A missing file gives an empty string, the same as an empty file, so callers that care must check
// for existence themselves.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes can be read by
    // others once this returns. Earlier content is replaced.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes each time, so a test can generate the content again for
// comparison instead of keeping it.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// A store file with enough keys to span several pages, closed (so fully checkpointed).
void MakeRealStore(const std::string& path, int keys) {
    auto s = PrefStore::Open(path);
    for (int i = 0; i < keys; ++i)
        s->SetString("key" + std::to_string(i), std::string(60, 'a' + i % 26));
    // A failed ASSERT leaves only this helper, not the test that called it. The store is closed on
    // return, which moves the commit from the WAL into the main file that callers then cut or
    // damage.
    ASSERT_TRUE(s->Commit());
}

// Uses a plain SQLite connection, so tests can write tables and rows that the store's own setters
// would not produce.
void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // EXPECT and not ASSERT, so that the error text is freed and the connection closed even when
    // the SQL fails. An open connection could disturb the store opened next.
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// "key=type:value " for every key, in key order.
std::string Dump(const PrefStore& s) {
    std::string out;
    for (const std::string& k : s.Keys()) {
        // Dereferencing is fine because k comes from Keys(), so it has a type. Floats print with
        // six decimals, 2.f as "2.000000", which is enough to tell entries apart but not to prove
        // an exact value.
        switch (*s.TypeOf(k)) {
            case PrefStore::Type::Int:
                out += k + "=int:" + std::to_string(s.GetInt(k)) + " ";
                break;
            case PrefStore::Type::Float:
                out += k + "=float:" + std::to_string(s.GetFloat(k)) + " ";
                break;
            case PrefStore::Type::String:
                out += k + "=string:" + s.GetString(k) + " ";
                break;
        }
    }
    return out;
}

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner full rights on the directory again, since without them its files could
        // not be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Drops `store` (without committing) and opens the file again.
    std::unique_ptr<PrefStore> Reopen(std::unique_ptr<PrefStore>& store) {
        // The old store must be closed before the file is opened again. This also empties the
        // caller's pointer, which is why tests write s = Reopen(s).
        store.reset();
        return PrefStore::Open(path_);
    }

    fs::path dir_;
    std::string path_;
};

// --- values ------------------------------------------------------------------

TEST_F(PrefStoreTest, ReadsGiveTheDefaultUnlessTheKeyHoldsThatType) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> set;
        PrefStore::Type type;
    };
    const Case cases[] = {
        {"int", [](PrefStore& s) { s.SetInt("k", 7); }, PrefStore::Type::Int},
        {"float", [](PrefStore& s) { s.SetFloat("k", 7.f); }, PrefStore::Type::Float},
        {"string", [](PrefStore& s) { s.SetString("k", "7"); }, PrefStore::Type::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = PrefStore::Open(path_);
        // The cases share one path, so the file still holds the key committed by the case before.
        s->Clear();
        // Start from another type so the set must replace the type, not just the value.
        if (c.type == PrefStore::Type::Int) {
            s->SetString("k", "other");
        } else {
            s->SetInt("k", 1);
        }
        c.set(*s);
        ASSERT_TRUE(s->Commit());
        // The first pass checks the store that did the sets, the second one that has loaded the
        // same file.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
            EXPECT_EQ(s->TypeOf("k"), c.type);
            // -99 is stored by no case, so it can only be the default. For the float case GetInt
            // must give -99 and not a converted 7.
            EXPECT_EQ(s->GetInt("k", -99), c.type == PrefStore::Type::Int ? 7 : -99);
            EXPECT_EQ(s->GetFloat("k", -99.f), c.type == PrefStore::Type::Float ? 7.f : -99.f);
            EXPECT_EQ(s->GetString("k", "def"), c.type == PrefStore::Type::String ? "7" : "def");
            EXPECT_EQ(s->Size(), 1u);
            s = Reopen(s);
        }
    }
}

TEST_F(PrefStoreTest, AbsentKeyGivesDefaultAndNoType) {
    auto s = PrefStore::OpenInMemory();
    EXPECT_FALSE(s->HasKey("missing"));
    EXPECT_EQ(s->TypeOf("missing"), std::nullopt);
    EXPECT_EQ(s->GetInt("missing", 42), 42);
    EXPECT_EQ(s->GetFloat("missing", 4.5f), 4.5f);
    EXPECT_EQ(s->GetString("missing", "def"), "def");
    // Without a default argument, an absent key reads as zero or as an empty string.
    EXPECT_EQ(s->GetInt("missing"), 0);
    EXPECT_EQ(s->GetString("missing"), "");
}

TEST_F(PrefStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    const int ints[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    const float floats[] = {0.f,
                            -0.f,
                            0.1f,
                            1.f / 3.f,
                            -123456.789f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::bit_cast<float>(0x7fa00001u),  // NaN with a payload
                            std::bit_cast<float>(0xffc00000u)};
    // The length 12 is needed for "embedded\0nul": without it the string would end at the NUL,
    // after 8 characters. The quote entry would break an SQL statement it was pasted into, and the
    // last one is far larger than a database page.
    const std::string strings[] = {"",
                                   "plain",
                                   std::string("embedded\0nul", 12),
                                   "quote ' and \"; DROP TABLE prefs; --",
                                   "\xc3\xa9t\xc3\xa9 \xe2\x9b\xb0\xef\xb8\x8f",
                                   std::string(100000, 'x')};

    auto s = PrefStore::Open(path_);
    for (size_t i = 0; i < std::size(ints); ++i)
        s->SetInt(Numbered("i", i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        s->SetFloat(Numbered("f", i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        s->SetString(Numbered("s", i), strings[i]);
    ASSERT_TRUE(s->Commit());
    s = Reopen(s);

    for (size_t i = 0; i < std::size(ints); ++i) {
        // 12345 is not among the values, so a lost key shows up. With the usual default of 0, a
        // lost zero would pass.
        EXPECT_EQ(s->GetInt(Numbered("i", i), 12345), ints[i]) << i;
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Compared as bits, since == would reject a correct NaN and accept 0 in place of -0.
        EXPECT_EQ(std::bit_cast<uint32_t>(s->GetFloat(Numbered("f", i), 12345.f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        const std::string key = Numbered("s", i);
        EXPECT_EQ(s->TypeOf(key), PrefStore::Type::String) << i;
        EXPECT_EQ(s->GetString(key, "default"), strings[i]) << i;
    }
}

TEST_F(PrefStoreTest, KeysAreDistinctByExactSpelling) {
    // Near misses in case, surrounding spaces, prefix and suffix, plus an empty key. The explicit
    // length 7 keeps the part after the NUL; cut there, the key would equal the first one.
    const std::string keys[] = {"Car12",
                                "car12",
                                "CAR12",
                                "Car12Upgrade",
                                "CAR12Upgrade",
                                "Car1",
                                "Car12 ",
                                " Car12",
                                "",
                                std::string("Car12\0x", 7),
                                "Car12.",
                                "Car12/x",
                                "\xc3\x89t"};
    auto s = PrefStore::Open(path_);
    // Each key gets its own number, so two keys treated as one would show in the size and in a
    // wrong value. If "car12" were taken for "Car12", the first key would read 101 instead of 100.
    for (size_t i = 0; i < std::size(keys); ++i)
        s->SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(s->Commit());
    s = Reopen(s);
    EXPECT_EQ(s->Size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(s->GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    EXPECT_FALSE(s->HasKey("cAR12"));
    EXPECT_FALSE(s->HasKey("Car12Upgrad"));
}

TEST_F(PrefStoreTest, EmptyStringIsAValueNotAnAbsence) {
    auto s = PrefStore::Open(path_);
    s->SetString("name", "");
    ASSERT_TRUE(s->Commit());
    s = Reopen(s);
    EXPECT_TRUE(s->HasKey("name"));
    EXPECT_EQ(s->TypeOf("name"), PrefStore::Type::String);
    EXPECT_EQ(s->GetString("name", "def"), "");
    EXPECT_EQ(s->GetString("other", "def"), "def");
    // The lookup of "other" above must not have created it.
    EXPECT_EQ(s->Keys(), std::vector<std::string>{"name"});
}

// --- commit --------------------------------------------------------------------

TEST_F(PrefStoreTest, OnlyCommittedChangesReachTheFile) {
    auto s = PrefStore::Open(path_);
    s->SetInt("committed", 1);
    s->SetString("replaced", "old");
    ASSERT_TRUE(s->Commit());
    s->SetInt("uncommitted", 2);
    s->SetString("replaced", "new");
    // One new key and one changed value. Neither has been committed, so both must be gone after
    // the reopen.
    EXPECT_EQ(s->PendingChanges(), 2u);
    s = Reopen(s);
    EXPECT_EQ(s->GetInt("committed"), 1);
    EXPECT_FALSE(s->HasKey("uncommitted"));
    EXPECT_EQ(s->GetString("replaced"), "old");
    EXPECT_EQ(s->PendingChanges(), 0u);
}

TEST_F(PrefStoreTest, ClearRemovesEveryKeyFromTheFile) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> after;  // what happens between Clear and Commit
        std::string file;                       // what the file then holds
    };
    const Case cases[] = {
        {"clear", [](PrefStore&) {}, ""},
        {"clear then set", [](PrefStore& s) { s.SetInt("b", 9); }, "b=int:9 "},
        {"clear then set back", [](PrefStore& s) { s.SetInt("a", 1); }, "a=int:1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = PrefStore::Open(path_);
        // Removes what the previous case left in the shared file.
        s->Clear();
        s->SetInt("a", 1);
        s->SetFloat("b", 2.f);
        s->SetString("c", "3");
        ASSERT_TRUE(s->Commit());
        s->Clear();
        // Clear shows at once in memory, before any commit.
        EXPECT_EQ(s->Size(), 0u);
        EXPECT_FALSE(s->HasKey("a"));
        c.after(*s);
        ASSERT_TRUE(s->Commit());
        s = Reopen(s);
        // In the second case b was the float 2 and must come back as the int 9, with a and c gone.
        // In the third, a ends with its committed value, but b and c still have to be deleted from
        // the file.
        EXPECT_EQ(Dump(*s), c.file);
    }
}

TEST_F(PrefStoreTest, InMemoryStoreCommitsWithoutAFile) {
    auto s = PrefStore::OpenInMemory();
    EXPECT_FALSE(s->IsPersistent());
    s->SetInt("a", 1);
    EXPECT_TRUE(s->Commit());
    // A commit counts as done even when there is no file to write.
    EXPECT_EQ(s->CommitCount(), 1u);
    EXPECT_EQ(s->GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(path_));
}

// --- opening -------------------------------------------------------------------

TEST_F(PrefStoreTest, MissingFileAndFoldersAreCreatedSilently) {
    // Two folder levels are missing, so Open has to create the whole chain and not just the last
    // folder.
    const std::string path = (dir_ / "a" / "b" / "prefs.db").string();
    eng::log::Capture cap;
    auto s = PrefStore::Open(path);
    EXPECT_TRUE(cap.entries().empty());
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(s->Size(), 0u);
    s->SetInt("a", 5);
    ASSERT_TRUE(s->Commit());
    s.reset();
    s = PrefStore::Open(path);
    EXPECT_EQ(s->GetInt("a"), 5);
    // The capture has been active since before the first Open, so this covers the creation, the
    // commit and the second open.
    EXPECT_TRUE(cap.entries().empty());
    EXPECT_FALSE(fs::exists(path + ".new"));
}

// A kill while the file was being created or moved aside leaves these behind.
// Replaying the old WAL into the new file would resurrect (or corrupt) a store
// that is gone.
TEST_F(PrefStoreTest, LeftoversOfAVanishedStoreAreNotReadIntoTheNewOne) {
    std::string wal;
    {
        auto old = PrefStore::Open(path_);
        old->SetString("ghost", "boo");
        ASSERT_TRUE(old->Commit());
        // Must be read while the store is open: closing the last connection checkpoints the WAL
        // and deletes it.
        wal = ReadBytes(path_ + "-wal");  // the commit, not yet checkpointed
    }
    ASSERT_FALSE(wal.empty());
    // Only the database goes. The saved WAL is then put back beside the missing file, where SQLite
    // could replay it into a new database of that name.
    fs::remove(path_);
    WriteBytes(path_ + "-wal", wal);
    WriteBytes(path_ + ".new", RandomBytes(5000, 1));
    WriteBytes(path_ + ".new-journal", RandomBytes(5000, 2));

    eng::log::Capture cap;
    auto s = PrefStore::Open(path_);
    EXPECT_TRUE(cap.entries().empty());
    // "ghost" would be here if the old WAL had been replayed.
    EXPECT_EQ(s->Size(), 0u);
    EXPECT_FALSE(fs::exists(path_ + ".new"));
    s->SetInt("a", 1);
    ASSERT_TRUE(s->Commit());
    s = Reopen(s);
    EXPECT_EQ(s->Keys(), std::vector<std::string>{"a"});
}

// One way for the store's path to be unusable. The name is also used for the generated test, so it
// must be unique and made of letters and digits.
struct BadFile {
    const char* name;
    // Puts something unusable at `path`; returns false when that is not possible here.
    std::function<bool(const std::string& path)> make;
};

// Found by googletest through the argument's type. Without it the parameter would be printed as
// raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

// Joins the temporary directory of the base fixture with one bad file per run, so each case starts
// in an empty directory.
class PrefStoreRecoveryTest : public PrefStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefStoreRecoveryTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    if (!GetParam().make(path_)) GTEST_SKIP() << "cannot make this case here";
    // The directory is new, so the first copy moved aside gets number 1.
    const std::string aside = path_ + ".corrupt-1";
    // Both snapshots must be taken before Open, which moves the files away and puts a new store at
    // the same path.
    const std::string before = ReadBytes(path_);
    const std::string walBefore = fs::exists(path_ + "-wal") ? ReadBytes(path_ + "-wal") : "";

    std::unique_ptr<PrefStore> s;
    {
        // The block ends this capture before the next one starts, so the check after the reopen
        // sees only its own lines.
        eng::log::Capture cap;
        s = PrefStore::Open(path_);
        // ASSERT, because the next line reads the first entry and there would be none if nothing
        // was logged.
        ASSERT_EQ(cap.entries().size(), 1u);
        EXPECT_EQ(cap.entries()[0].level, eng::log::Level::Warning);
        EXPECT_TRUE(cap.Contains(path_));
        EXPECT_TRUE(cap.Contains(aside));
    }
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->Size(), 0u);

    // Kept for inspection, byte for byte, with its WAL.
    EXPECT_TRUE(ReadBytes(aside) == before) << "the file changed before it was moved aside";
    if (!walBefore.empty()) {
        EXPECT_TRUE(ReadBytes(aside + "-wal") == walBefore) << "its WAL changed or was lost";
    }

    // The fresh store is a working one.
    s->SetInt("fresh", 1);
    ASSERT_TRUE(s->Commit());
    eng::log::Capture cap;
    s = Reopen(s);
    // Silence here shows that the fresh store is accepted as it is and the recovery does not
    // repeat on every start.
    EXPECT_TRUE(cap.entries().empty());
    EXPECT_EQ(s->GetInt("fresh"), 1);
}

const BadFile kBadFiles[] = {
    {"Garbage",
     [](const std::string& p) {
         WriteBytes(p, RandomBytes(3 * 4096, 7));
         return true;
     }},
    {"Text",
     [](const std::string& p) {
         WriteBytes(p, "volume=0.8\nlanguage=en\n");
         return true;
     }},
    {"Empty",
     [](const std::string& p) {
         // SQLite itself opens a zero-length file as a valid empty database, so the store has to
         // tell this case apart on its own.
         WriteBytes(p, "");
         return true;
     }},
    {"HeaderOnly",
     [](const std::string& p) {
         MakeRealStore(p, 200);
         // An SQLite header is 100 bytes long, so the file still starts like a real database but
         // has lost everything behind it.
         fs::resize_file(p, 100);
         return true;
     }},
    {"TruncatedDatabase",
     [](const std::string& p) {
         MakeRealStore(p, 200);
         // The header and the first part stay intact. The damage is that the file ends at half its
         // size.
         fs::resize_file(p, fs::file_size(p) / 2);
         return true;
     }},
    {"DamagedPage",
     [](const std::string& p) {
         MakeRealStore(p, 200);
         std::string bytes = ReadBytes(p);
         const std::string junk = RandomBytes(600, 3);
         // Replaces as many bytes as it inserts, so the file keeps its length and its valid
         // header. Only a look at the content in the middle can show the damage.
         bytes.replace(bytes.size() / 2, junk.size(), junk);
         WriteBytes(p, bytes);
         return true;
     }},
    {"GarbageWithWal",
     [](const std::string& p) {
         WriteBytes(p, RandomBytes(4096, 11));
         // Gives the recovery a WAL to keep, which must end up beside the moved database with its
         // bytes unchanged.
         WriteBytes(p + "-wal", RandomBytes(4096, 12));
         return true;
     }},
    {"OtherProgramsDatabase",
     [](const std::string& p) {
         // A sound SQLite file, but with somebody else's table. It must be kept aside and not
         // written into.
         RawExec(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         return true;
     }},
    {"WrongTable",
     [](const std::string& p) {
         // Carries a version number but no prefs table, so the number alone must not be enough to
         // accept the file.
         RawExec(p, "CREATE TABLE other(x); PRAGMA user_version = 1;");
         return true;
     }},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, PrefStoreRecoveryTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefStoreTest, EachRecoveryKeepsEarlierCopies) {
    for (int round = 1; round <= 3; ++round) {
        // From round 2 on, this overwrites the fresh store that the previous round's Open left at
        // the path.
        WriteBytes(path_, RandomBytes(2000, static_cast<unsigned>(round)));
        // The returned store is dropped at once, so the file is closed before the next round
        // writes to it.
        PrefStore::Open(path_);
        // Round 2 must land in .corrupt-2 and so on. The seed is the round number, so each copy
        // has its own content and can be generated again here.
        EXPECT_TRUE(ReadBytes(path_ + ".corrupt-" + std::to_string(round)) ==
                    RandomBytes(2000, static_cast<unsigned>(round)))
            << round;
    }
}

TEST_F(PrefStoreTest, EntriesTheGameCannotRepresentAreSkipped) {
    {
        // A real store creates the prefs table that the SQL below inserts into. The braces close
        // it before the second connection writes.
        auto s = PrefStore::Open(path_);
        s->SetInt("good", 3);
        ASSERT_TRUE(s->Commit());
    }
    // A row is key, type number and value. 1099511627776 is 2 to the power of 40, -1 lies outside
    // the unsigned 32-bit range of float bits, and 9 is a type the store does not know. The last
    // row holds the byte of the letter A, but as a blob and not as text.
    RawExec(path_,
            "INSERT INTO prefs VALUES('wide', 0, 1099511627776);"  // int beyond 32 bits
            "INSERT INTO prefs VALUES('negbits', 1, -1);"          // not a float bit pattern
            "INSERT INTO prefs VALUES('texty', 0, 'five');"
            "INSERT INTO prefs VALUES('alien', 9, 1);"
            "INSERT INTO prefs VALUES('nothing', 2, NULL);"
            "INSERT INTO prefs VALUES('blob', 2, x'41');");
    eng::log::Capture cap;
    auto s = PrefStore::Open(path_);
    // Six bad rows give one line with a count, not six lines.
    ASSERT_EQ(cap.entries().size(), 1u);
    EXPECT_EQ(cap.entries()[0].level, eng::log::Level::Warning);
    EXPECT_TRUE(cap.Contains("ignored 6 entries"));
    EXPECT_EQ(s->Keys(), std::vector<std::string>{"good"});
    EXPECT_EQ(s->GetInt("good"), 3);
    // Single bad rows do not condemn the file, so it stays in place and keeps its good entry.
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

// Another process holding the file says nothing about the file: it must not be
// moved aside (that would throw the player's settings away).
TEST_F(PrefStoreTest, LockedStoreIsLeftAloneAndTheGameRunsInMemory) {
    MakeRealStore(path_, 5);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read, so the exclusive locking mode is
    // needed to shut the store out. The inserted row is never committed.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO prefs VALUES('holder', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    eng::log::Capture cap;
    auto s = PrefStore::Open(path_);
    ASSERT_EQ(cap.entries().size(), 1u);
    EXPECT_EQ(cap.entries()[0].level, eng::log::Level::Error);
    EXPECT_TRUE(cap.Contains(path_));
    // The fallback store works in memory only, so "still" below can be read back but does not
    // reach the file.
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    s->SetInt("still", 1);
    EXPECT_EQ(s->GetInt("still"), 1);
    s.reset();

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    s = PrefStore::Open(path_);
    EXPECT_TRUE(s->IsPersistent());
    // The five original keys and no more: "holder" was rolled back and "still" lived in memory
    // only.
    EXPECT_EQ(s->Size(), 5u);
}

TEST_F(PrefStoreTest, UnknownVfsLeavesTheFileAlone) {
    MakeRealStore(path_, 5);
    eng::log::Capture cap;
    // SQLite looks up the VFS by name before it touches the file, so this failure says nothing
    // about the file's content and must not lead to a move aside.
    auto s = PrefStore::Open(path_, "no-such-vfs");
    ASSERT_EQ(cap.entries().size(), 1u);
    EXPECT_EQ(cap.entries()[0].level, eng::log::Level::Error);
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    // Opened again with the default VFS, the file still has all its keys.
    EXPECT_EQ(PrefStore::Open(path_)->Size(), 5u);
}

}  // namespace
