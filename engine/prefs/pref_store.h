#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

// The player's settings and progress: typed key/value pairs kept in memory and
// saved to one SQLite file. Reads never touch the disk. Writes land in memory
// at once and reach the file on Commit(), which the engine calls at the end of
// every frame, so Commit() on an unchanged store must cost next to nothing.
//
// The file survives the process being killed at any moment: a kill loses at
// most what was not committed yet. Only a file that SQLite finds damaged or not
// a database is moved aside (kept for inspection) and replaced by a fresh store.
// Any other trouble never costs the player the file: the game runs in memory
// this session, with one error line, and the next launch opens the same file.
// That covers a full disk, I/O errors, a read-only file or folder, another
// process holding the file, a store written by a newer build, and a path that
// names something other than a regular file (never renamed or replaced).
//
// One process owns the store at a time, through an advisory lock on
// "<path>.lock" and one on the store file itself (so that two names of one
// file, a symlink or a hard link, still meet one owner), held while the store
// is open. A second copy of the game shows
// the owner's progress but keeps its changes in memory, so it can never write
// its totals over the owner's.
//
// Not thread-safe: the main thread owns it, like the rest of the engine loop.
class PrefStore {
  public:
    // Declaration order is the variant index of the value (and its code in the file).
    enum class Type { Int, Float, String };

    // Opens the store at `path`, creating it (and missing parent directories)
    // if needed. Never returns null: when the file cannot be used, the store
    // lives in memory only (IsPersistent() false), holding what could be read
    // of the file when it is read-only or owned by another process.
    // `vfs` names a registered SQLite VFS; null means the default one.
    static std::unique_ptr<PrefStore> Open(const std::string& path, const char* vfs = nullptr);
    static std::unique_ptr<PrefStore> OpenInMemory();

    // Uncommitted changes are dropped: the engine commits on quit, and a
    // destructor is no place to report a failed write.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A key that is absent or holds another type gives `def`: there is no
    // conversion between types.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    // Setting a key replaces its value and type.
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    bool HasKey(const std::string& key) const;
    std::optional<Type> TypeOf(const std::string& key) const;
    // Every key, sorted, for dumps and the scenario runner.
    std::vector<std::string> Keys() const;
    size_t Size() const { return values_.size(); }

    // Removes every key; reaches the file on the next Commit() like any change.
    void Clear();

    // Writes every change since the last successful commit in one transaction.
    // With nothing to write it runs no SQL at all. On failure (disk full, I/O
    // error) the file keeps its last committed state, the changes stay pending
    // for the next call, and the failure is logged once until a commit succeeds.
    // Returns true when the file holds every change.
    bool Commit();
    // Keys whose value differs from what the file holds.
    size_t PendingChanges() const;
    // Transactions committed since open.
    uint64_t CommitCount() const { return commitCount_; }

    const std::string& path() const { return path_; }
    // False for OpenInMemory() and for a store whose file could not be used.
    bool IsPersistent() const { return persistent_; }
    // Why changes will not reach the file this session, for telling the
    // player: the same cause as the launch's error line. None for a store that
    // saves, and for OpenInMemory(), which is not meant to.
    enum class Unsaved { None, InUse, ReadOnly, NewerVersion, Busy, Full, CannotUse };
    Unsaved unsaved() const { return unsaved_; }

  private:
    using Stored = std::variant<int, float, std::string>;
    struct Db;

    PrefStore(std::string path, std::unique_ptr<Db> db, bool persistent);
    void Set(const std::string& key, Stored v);
    static bool Same(const Stored& a, const Stored& b);

    std::string path_;
    std::unique_ptr<Db> db_;
    bool persistent_;
    std::unordered_map<std::string, Stored> values_;
    // For each key touched since the last commit, what the file holds for it
    // (nullopt: absent). A key set back to that value is no longer a change.
    std::unordered_map<std::string, std::optional<Stored>> committed_;
    uint64_t commitCount_ = 0;
    Unsaved unsaved_ = Unsaved::None;
    bool failing_ = false;  // the last commit failed and was logged
    int lockFd_ = -1;       // holds the owner lock; -1 when not the owner
    int fileLockFd_ = -1;   // holds the owner lock on the file's inode; -1 when none
};

}  // namespace eng
