#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
// Long enough to ride out another connection's commit, short enough not to
// stall a frame for long when something holds the file.
constexpr int kBusyTimeoutMs = 200;

// One row per key: type is the PrefStore::Type code, value an INTEGER for
// ints and floats, TEXT for strings. Floats are stored as their bit pattern: a
// REAL column would turn NaN into NULL, lose a NaN's payload and could not be
// trusted to keep -0. There is no CHECK on the columns: quick_check would
// report a violating row (a hand edit) as damage and cost the player every
// other setting; the loader skips such rows instead.
constexpr const char* kSchema =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER,"
    "  value"
    ") WITHOUT ROWID;";

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Internal only: every failure inside the store becomes one of these and is
// turned into a log line and a fallback at the public boundary.
struct StoreError {
    int code;  // SQLite result code; SQLITE_CANTOPEN for file-system failures
    std::string what;
    bool newerGame = false;  // the file is a store of a later build: never touch it
};

// Log lines stay lines: SQLite's reports can span several.
std::string OneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return s;
}

std::string Changes(size_t n) {
    return std::to_string(n) + (n == 1 ? " change" : " changes");
}

[[noreturn]] void Fail(int code, std::string what) {
    throw StoreError{code, OneLine(std::move(what))};
}

[[noreturn]] void FailNewer(std::string what) {
    throw StoreError{SQLITE_CANTOPEN, OneLine(std::move(what)), true};
}

void Check(sqlite3* db, int rc, const char* doing) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
    // The handle's message is only about this failure if SQLite set it.
    const bool fromDb = db && sqlite3_extended_errcode(db) == rc;
    std::string what = std::string(doing) + ": " + (fromDb ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // SQLite says "disk I/O error" for all of these; the player needs to know
    // it was the shared-memory file beside the store, and why that fails.
    if (rc == SQLITE_IOERR_SHMSIZE) what += " (cannot grow the -shm file: is the disk full?)";
    if (rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMMAP || rc == SQLITE_IOERR_SHMLOCK)
        what += " (on the -shm file)";
    Fail(rc, std::move(what));
}

// Only SQLite's own verdict on the contents may cost the player the file.
// Everything else (a full disk, an I/O error on the file or its -wal and -shm,
// permissions, another process's lock) says nothing about what the file holds:
// moving it aside would throw away good progress without fixing anything.
bool BlamesTheFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsReadOnly(int code) {
    return (code & 0xff) == SQLITE_READONLY;
}

// What the player is told of a failure that leaves the file alone.
PrefStore::Unsaved TroubleOf(int code) {
    using U = PrefStore::Unsaved;
    switch (code & 0xff) {
        case SQLITE_FULL:
            return U::Full;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return U::Busy;
        case SQLITE_READONLY:
            return U::ReadOnly;
        default:
            return code == SQLITE_IOERR_SHMSIZE ? U::Full : U::CannotUse;
    }
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        Check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr), sql);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return s_; }

    // Steps to the end and leaves the statement ready (and unbound) for its next use.
    int Run() {
        int rc;
        do {
            rc = sqlite3_step(s_);
        } while (rc == SQLITE_ROW);
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        return rc;
    }

  private:
    sqlite3_stmt* s_ = nullptr;
};

// Rolls back unless Commit() went through, so a throw anywhere between BEGIN
// and COMMIT leaves the file as it was.
class Transaction {
  public:
    Transaction(sqlite3* db, Statement& begin, Statement& commit, Statement& rollback)
        : db_(db), commit_(commit), rollback_(rollback) {
        Check(db_, begin.Run(), "begin");
    }
    ~Transaction() {
        // A failed COMMIT may or may not have ended the transaction already.
        if (!sqlite3_get_autocommit(db_)) rollback_.Run();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() { Check(db_, commit_.Run(), "commit"); }

  private:
    sqlite3* db_;
    Statement& commit_;
    Statement& rollback_;
};

// The text must outlive the statement's next step.
int BindText(sqlite3_stmt* st, int index, const std::string& text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

DbHandle OpenHandle(const std::string& file, int flags, const char* vfs) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, vfs);
    DbHandle db(raw);  // a failed open still hands back a handle to close
    Check(raw, rc, "open");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

void Exec(sqlite3* db, const char* sql) {
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

// The first column of the first row, as text ("" when there is no row).
std::string QueryText(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    const int rc = sqlite3_step(st.get());
    Check(db, rc, sql);
    if (rc != SQLITE_ROW) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st.get(), 0))) : std::string();
}

void CreateSchema(sqlite3* db) {
    Exec(db, "BEGIN");
    Exec(db, kSchema);
    Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    Exec(db, "COMMIT");
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Removes what a vanished database left beside its name. SQLite would replay
// a stray WAL or hot journal into whatever new file takes that name.
void RemoveWithSidecars(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* s : kSidecars)
        fs::remove(path + s, ec);
}

// A new store is built under a temporary name and renamed into place, so a
// kill halfway through creation leaves either no file or a complete one.
void CreateFile(const std::string& path, const char* vfs) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    const std::string tmp = path + ".new";
    RemoveWithSidecars(tmp);
    {
        DbHandle db = OpenHandle(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        CreateSchema(db.get());
    }
    for (const char* s : kSidecars)
        fs::remove(path + s, ec);
    fs::rename(tmp, path, ec);
    if (ec) Fail(SQLITE_CANTOPEN, "cannot create it: " + ec.message());
}

// Renames a file that cannot be used (with its sidecars, which belong to it)
// to the first free "<path>.corrupt-<n>" and returns that name.
std::string MoveAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (Exists(aside) || Exists(aside + "-wal")) continue;
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) Fail(SQLITE_CANTOPEN, "cannot move it aside: " + ec.message());
        for (const char* s : kSidecars) {
            if (!Exists(path + s)) continue;
            fs::rename(path + s, aside + s, ec);
            // Left in place it would be read into the fresh store.
            if (ec && !fs::remove(path + s, ec)) Fail(SQLITE_CANTOPEN, std::string("cannot remove its ") + s);
        }
        return aside;
    }
    Fail(SQLITE_CANTOPEN, "no free name to move it aside");
}

}  // namespace

struct PrefStore::Db {
    DbHandle handle;
    Statement begin, commit, rollback, upsert, erase;

    explicit Db(DbHandle h)
        : handle(std::move(h)),
          begin(handle.get(), "BEGIN IMMEDIATE"),
          commit(handle.get(), "COMMIT"),
          rollback(handle.get(), "ROLLBACK"),
          upsert(handle.get(), "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"),
          erase(handle.get(), "DELETE FROM prefs WHERE key = ?1") {}
};

namespace {

struct Loaded {
    std::unordered_map<std::string, std::variant<int, float, std::string>> values;
    size_t skipped = 0;  // rows the game cannot represent (hand edits, other programs)
};

Loaded LoadAll(sqlite3* db) {
    Loaded out;
    Statement st(db, "SELECT key, type, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = st.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++out.skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const sqlite3_int64 type = sqlite3_column_int64(s, 1);
        const int storage = sqlite3_column_type(s, 2);
        const sqlite3_int64 n = sqlite3_column_int64(s, 2);
        if (type == 0 && storage == SQLITE_INTEGER && n >= std::numeric_limits<int32_t>::min() &&
            n <= std::numeric_limits<int32_t>::max()) {
            out.values.emplace(std::move(key), static_cast<int>(n));
        } else if (type == 1 && storage == SQLITE_INTEGER && n >= 0 && n <= 0xffffffffLL) {
            out.values.emplace(std::move(key), std::bit_cast<float>(static_cast<uint32_t>(n)));
        } else if (type == 2 && storage == SQLITE_TEXT) {
            out.values.emplace(std::move(key),
                               std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                           static_cast<size_t>(sqlite3_column_bytes(s, 2))));
        } else {
            ++out.skipped;
        }
    }
    Check(db, rc, "reading the settings");
    return out;
}

bool HasSqliteHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char head[sizeof kMagic] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) Fail(SQLITE_CANTOPEN, std::string("cannot read it: ") + std::strerror(errno));
    const size_t n = std::fread(head, 1, sizeof head, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    // A read that failed says nothing about the bytes that are there.
    if (failed) Fail(SQLITE_IOERR_READ, "cannot read it: disk I/O error");
    return n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Why what is at `path` cannot be a store ("" when it is a regular file or
// nothing at all). Only those two are ever opened, renamed or replaced: as root,
// a device node given as the store would otherwise be moved aside and replaced
// by a file, and SQLite would block forever opening a FIFO.
std::string NotAStore(const std::string& path) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
    const fs::file_status st = fs::status(path, ec);
    switch (st.type()) {
        case fs::file_type::regular:
            return {};
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device node";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::not_found:
            return "a link to nothing";
        default:
            return ec ? "something that cannot be examined (" + ec.message() + ")" : "not a regular file";
    }
}

// The advisory lock that makes one process the owner of the store: two copies
// of the game writing one store would each commit their own totals over the
// other's. flock() locks belong to the open file, so the kernel releases them
// when the owner dies, however it dies.
class OwnerLock {
  public:
    enum class State { Owned, InUse, ReadOnlyFolder, Failed };

    explicit OwnerLock(const std::string& lockPath) {
        const std::string what = NotAStore(lockPath);
        if (!what.empty()) {
            state_ = State::Failed;
            why_ = lockPath + " is " + what;
            return;
        }
        // O_NONBLOCK and O_NOFOLLOW: whatever replaces the file between the
        // check and the open must neither hang the launch nor redirect it.
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0644);
        if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A lock needs no write access: a read-only folder may hold the
            // lock file of an earlier launch.
            const int err = errno;
            fd_ = open(lockPath.c_str(), O_RDONLY | flags);
            if (fd_ < 0) {
                state_ = State::ReadOnlyFolder;
                why_ = std::strerror(err);
                return;
            }
        }
        if (fd_ < 0) {
            state_ = State::Failed;
            why_ = "cannot make " + lockPath + ": " + std::strerror(errno);
            return;
        }
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            state_ = State::Failed;
            why_ = lockPath + " is not a regular file";
            return;
        }
        int rc;
        do {
            rc = flock(fd_, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            state_ = State::Owned;
        } else {
            state_ = errno == EWOULDBLOCK ? State::InUse : State::Failed;
            why_ = "cannot lock " + lockPath + ": " + std::strerror(errno);
        }
    }
    ~OwnerLock() {
        if (fd_ >= 0) close(fd_);
    }
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    State state() const { return state_; }
    const std::string& why() const { return why_; }
    // The descriptor that holds the lock (-1 when not owned), now the caller's to close.
    int Release() { return state_ == State::Owned ? std::exchange(fd_, -1) : -1; }

  private:
    int fd_ = -1;
    State state_ = State::Failed;
    std::string why_;
};

// The owner lock on the store file itself. "<path>.lock" is found by name, so
// two copies given two names of one file (a symlink, a hard link) would each
// own a lock file of their own and both write the store; an flock() on the
// file's own inode is the same lock whatever name reached it. Linux keeps
// flock() apart from the fcntl() locks SQLite takes on the same file.
class FileLock {
  public:
    enum class State { Owned, InUse, Unlockable };

    explicit FileLock(const std::string& path) {
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat st {};
        if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
        int rc;
        do {
            rc = flock(fd_, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0)
            state_ = State::Owned;
        else if (errno == EWOULDBLOCK)
            state_ = State::InUse;
    }
    ~FileLock() {
        if (fd_ >= 0) close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    // The descriptor that holds the lock (-1 when not owned), now the caller's to close.
    int Release() { return state_ == State::Owned ? std::exchange(fd_, -1) : -1; }

  private:
    int fd_ = -1;
    // A file that cannot be opened for reading is left to the open that
    // follows, which says why.
    State state_ = State::Unlockable;
};

// A "file:" URI for `path`, which may hold any character.
std::string FileUri(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    if (ec) abs = path;
    std::string out = "file:";
    for (const unsigned char c : abs.lexically_normal().string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The settings a file holds, read without writing a byte anywhere: for a game
// that may not write the store this session but should still show the
// player's progress. Nothing when it cannot be read or is not a current store.
std::optional<Loaded> ReadSnapshot(const std::string& path, const char* vfs) {
    try {
        if (!NotAStore(path).empty() || !Exists(path) || !HasSqliteHeader(path)) return std::nullopt;
        std::error_code ec;
        const auto walSize = fs::file_size(path + "-wal", ec);
        // With commits in a WAL they must be read through it, sharing the
        // owner's locks. Without, the file alone is the store, and reading it
        // as immutable makes no -wal or -shm beside it (a read-only folder could
        // not take them, and a read-only file would be left with sidecars the
        // next launch could not write).
        const std::string uri = FileUri(path) + (!ec && walSize > 0 ? "?mode=ro" : "?immutable=1");
        DbHandle db = OpenHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        // A later build's store is shown too, as far as it keeps the settings
        // table this build knows; rows it cannot represent are skipped.
        const std::string version = QueryText(db.get(), "PRAGMA user_version");
        if (std::strtoll(version.c_str(), nullptr, 10) < kSchemaVersion) return std::nullopt;
        if (version != std::to_string(kSchemaVersion) &&
            QueryText(db.get(),
                      "SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN "
                      "('key', 'type', 'value')") != "3")
            return std::nullopt;
        return LoadAll(db.get());
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

struct Opened {
    DbHandle handle;
    Loaded loaded;
};

// Opens, checks and loads an existing store file; throws StoreError when it
// cannot be used. Nothing is written before the file has passed the checks, so
// a file that fails them is moved aside exactly as it was found.
Opened OpenFile(const std::string& path, const char* vfs) {
    std::error_code ec;
    // SQLite would take an empty file as an empty database, but the store never
    // leaves one behind (see CreateFile): its contents were lost.
    if (fs::file_size(path, ec) == 0 && !ec) Fail(SQLITE_NOTADB, "the file is empty");
    // Before SQLite sees it: opening garbage would make it reset a WAL beside it.
    if (!HasSqliteHeader(path)) Fail(SQLITE_NOTADB, "not an SQLite database");

    Opened out{OpenHandle(path, SQLITE_OPEN_READWRITE, vfs), {}};
    sqlite3* h = out.handle.get();
    if (sqlite3_db_readonly(h, "main") == 1) Fail(SQLITE_READONLY, "the file is read-only");
    // The version first: a later build's store may hold anything, and is left
    // exactly as it is.
    const std::string version = QueryText(h, "PRAGMA user_version");
    if (std::strtoll(version.c_str(), nullptr, 10) > kSchemaVersion) {
        FailNewer("schema version " + version + ", this build reads " + std::to_string(kSchemaVersion));
    }
    if (version != std::to_string(kSchemaVersion)) {
        Fail(SQLITE_NOTADB, "not a settings file (schema version " + version + ")");
    }
    if (QueryText(h, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") != "1") {
        Fail(SQLITE_NOTADB, "not a settings file (no settings table)");
    }
    const std::string check = QueryText(h, "PRAGMA quick_check");
    if (check != "ok") Fail(SQLITE_CORRUPT, "damaged: " + check);
    out.loaded = LoadAll(h);

    if (QueryText(h, "PRAGMA journal_mode = WAL") != "wal")
        Fail(SQLITE_ERROR, "cannot use a write-ahead log");
    // With a WAL this loses no commit when the process dies, only (at worst)
    // the last ones on a power cut, and commits skip the fsync.
    Exec(h, "PRAGMA synchronous = NORMAL");
    return out;
}

}  // namespace

PrefStore::PrefStore(std::string path, std::unique_ptr<Db> db, bool persistent)
    : path_(std::move(path)), db_(std::move(db)), persistent_(persistent) {}

PrefStore::~PrefStore() {
    db_.reset();  // before the lock goes: no other owner while this one still has the file open
    if (lockFd_ >= 0) close(lockFd_);
    if (fileLockFd_ >= 0) close(fileLockFd_);
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    DbHandle h =
        OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr);
    CreateSchema(h.get());
    return std::unique_ptr<PrefStore>(new PrefStore("", std::make_unique<Db>(std::move(h)), false));
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, const char* vfs) {
    std::optional<OwnerLock> lock;
    std::optional<FileLock> fileLock;
    auto fromFile = [&]() -> std::unique_ptr<PrefStore> {
        Opened file = OpenFile(path, vfs);
        // A store made just now: no other name can have reached it before.
        if (!fileLock) fileLock.emplace(path);
        auto store = std::unique_ptr<PrefStore>(
            new PrefStore(path, std::make_unique<Db>(std::move(file.handle)), true));
        store->values_ = std::move(file.loaded.values);
        store->lockFd_ = lock->Release();
        store->fileLockFd_ = fileLock->Release();
        if (file.loaded.skipped > 0) {
            log::Warning("prefs: " + path + ": ignored " + std::to_string(file.loaded.skipped) +
                         " entries that are not valid settings");
        }
        return store;
    };
    // The file is left exactly as it is; `showProgress` reads what it holds so
    // the player still sees their progress.
    auto inMemory = [&](const std::string& problem, bool showProgress, Unsaved why = Unsaved::CannotUse) {
        std::optional<Loaded> snapshot;
        if (showProgress) snapshot = ReadSnapshot(path, vfs);
        log::Error("prefs: " + problem +
                   (snapshot ? "; progress is shown, but changes will not be saved this session"
                             : "; settings will not be saved this session"));
        auto store = OpenInMemory();
        store->path_ = path;
        store->unsaved_ = why;
        if (snapshot) store->values_ = std::move(snapshot->values);
        // An owner that cannot use the file still owns it: a second copy
        // would meet the same file and should hear that the game is running.
        if (lock) store->lockFd_ = lock->Release();
        if (fileLock) store->fileLockFd_ = fileLock->Release();
        return store;
    };

    if (path.empty()) return inMemory("no store file given", false, Unsaved::None);
    // A misspelt VFS is the caller's mistake, not the file's: never move the file for it.
    if (vfs && !sqlite3_vfs_find(vfs)) {
        return inMemory("cannot use " + path + " (no SQLite VFS named " + vfs + ")", false);
    }
    if (const std::string what = NotAStore(path); !what.empty()) {
        return inMemory("cannot use " + path + ": it is " + what + ", not a store file; it is left alone",
                        false);
    }

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    lock.emplace(path + ".lock");
    switch (lock->state()) {
        case OwnerLock::State::Owned:
            break;
        case OwnerLock::State::InUse:
            return inMemory(path + " is in use by another copy of the game: the game is already running",
                            true, Unsaved::InUse);
        case OwnerLock::State::ReadOnlyFolder:
            return inMemory(path + " is in a read-only folder (" + lock->why() + ")", true,
                            Unsaved::ReadOnly);
        case OwnerLock::State::Failed:
            return inMemory("cannot own " + path + " (" + lock->why() + "); it is left as it is", true);
    }

    const bool existed = Exists(path);
    if (existed) {
        fileLock.emplace(path);
        if (fileLock->state() == FileLock::State::InUse) {
            lock.reset();  // the lock beside this name belongs to no owner
            return inMemory(path +
                                " is in use by another copy of the game through another name of the file: " +
                                "the game is already running",
                            true, Unsaved::InUse);
        }
    }
    std::string problem;
    try {
        if (!existed) CreateFile(path, vfs);
        return fromFile();
    } catch (const StoreError& e) {
        if (!existed)
            return inMemory("cannot create " + path + " (" + e.what + ")", false, TroubleOf(e.code));
        if (e.newerGame) {
            return inMemory(
                path + " is from a newer version of the game (" + e.what + "); it is left untouched", true,
                Unsaved::NewerVersion);
        }
        if (e.code == SQLITE_READONLY_DIRECTORY) {
            return inMemory(path + " is in a read-only folder (" + e.what + ")", true, Unsaved::ReadOnly);
        }
        if (IsReadOnly(e.code))
            return inMemory(path + " is read-only (" + e.what + ")", true, Unsaved::ReadOnly);
        if (!BlamesTheFile(e.code)) {
            return inMemory("cannot use " + path + " (" + e.what + "); it is left as it is", true,
                            TroubleOf(e.code));
        }
        problem = e.what;
    }

    std::string aside;
    // The lock goes with the moved file; the fresh one takes its own.
    fileLock.reset();
    try {
        aside = MoveAside(path);
    } catch (const StoreError& e) {
        return inMemory("cannot use " + path + " (" + problem + "; " + e.what + ")", false);
    }
    try {
        CreateFile(path, vfs);
        auto store = fromFile();
        log::Warning("prefs: " + path + " could not be used (" + problem + "); moved it to " + aside +
                     " and started with fresh settings");
        return store;
    } catch (const StoreError& e) {
        return inMemory("cannot use " + path + " (" + problem + "; moved it to " + aside +
                            ", but a fresh store failed too: " + e.what + ")",
                        false);
    }
}

bool PrefStore::Same(const Stored& a, const Stored& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

int PrefStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void PrefStore::SetInt(const std::string& key, int v) {
    Set(key, v);
}
void PrefStore::SetFloat(const std::string& key, float v) {
    Set(key, v);
}
void PrefStore::SetString(const std::string& key, const std::string& v) {
    Set(key, v);
}

void PrefStore::Set(const std::string& key, Stored v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        committed_.try_emplace(key, std::nullopt);
        values_.emplace(key, std::move(v));
        return;
    }
    if (Same(it->second, v)) return;
    // Only the first touch since the last commit knows what the file holds.
    committed_.try_emplace(key, it->second);
    it->second = std::move(v);
}

bool PrefStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

std::optional<PrefStore::Type> PrefStore::TypeOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Type::Int), Stored>, int>);
    static_assert(
        std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Type::Float), Stored>, float>);
    static_assert(
        std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Type::String), Stored>, std::string>);
    return static_cast<Type>(it->second.index());
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& kv : values_)
        keys.push_back(kv.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void PrefStore::Clear() {
    for (auto& [key, value] : values_)
        committed_.try_emplace(key, std::move(value));
    values_.clear();
}

size_t PrefStore::PendingChanges() const {
    size_t n = 0;
    for (const auto& [key, before] : committed_) {
        auto it = values_.find(key);
        const bool same = it == values_.end() ? !before : before && Same(*before, it->second);
        if (!same) ++n;
    }
    return n;
}

bool PrefStore::Commit() {
    // The per-frame case: must stay free of SQL and allocation.
    if (committed_.empty()) return true;

    std::vector<std::pair<const std::string*, const Stored*>> changes;  // null value: delete
    for (const auto& [key, before] : committed_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            if (before) changes.emplace_back(&key, nullptr);
        } else if (!before || !Same(*before, it->second)) {
            changes.emplace_back(&key, &it->second);
        }
    }
    if (changes.empty()) {  // everything touched was set back to what the file holds
        committed_.clear();
        return true;
    }

    Db& db = *db_;
    sqlite3* h = db.handle.get();
    try {
        Transaction tx(h, db.begin, db.commit, db.rollback);
        for (const auto& [key, value] : changes) {
            Statement& st = value ? db.upsert : db.erase;
            Check(h, BindText(st.get(), 1, *key), "binding a key");
            if (value) {
                int rc = sqlite3_bind_int(st.get(), 2, static_cast<int>(value->index()));
                if (const int* i = std::get_if<int>(value)) {
                    rc = rc ? rc : sqlite3_bind_int(st.get(), 3, *i);
                } else if (const float* f = std::get_if<float>(value)) {
                    rc = rc ? rc : sqlite3_bind_int64(st.get(), 3, std::bit_cast<uint32_t>(*f));
                } else {
                    rc = rc ? rc : BindText(st.get(), 3, std::get<std::string>(*value));
                }
                Check(h, rc, "binding a value");
            }
            Check(h, st.Run(), value ? "writing a setting" : "removing a setting");
        }
        tx.Commit();
    } catch (const StoreError& e) {
        if (!failing_) {
            log::Error("prefs: cannot save settings to " + path_ + " (" + e.what + "); keeping " +
                       Changes(changes.size()) + " in memory and retrying");
        }
        failing_ = true;
        return false;
    }

    committed_.clear();
    ++commitCount_;
    if (failing_) {
        failing_ = false;
        log::Info("prefs: saving settings to " + path_ + " works again");
    }
    return true;
}

}  // namespace eng
