#pragma once

// A VFS shim over SQLite's default one for the store's tests: it counts every
// file operation SQLite makes and fails them the way a full or failing disk
// does. Register it with ShimVfs() and pass that name to PrefStore::Open().
// The fault is global, so a forked child inherits it and can change it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <ostream>
#include <string>

namespace eng::test {

enum class Fault {
    None,
    IoError,    // writes, syncs and mapping the -shm fail with an I/O error
    DiskFull,   // growing any file fails, the -shm too; rewriting allocated space works
    ReadError,  // reads of the file and mapping its -shm fail, as on a failing disk
};
inline void PrintTo(Fault f, std::ostream* os) {
    static constexpr const char* kNames[] = {"None", "IoError", "DiskFull", "ReadError"};
    *os << kNames[static_cast<int>(f)];
}

inline std::atomic<Fault> g_fault{Fault::None};
inline std::atomic<long> g_fileOps{0};  // every call into a file or the VFS, of any kind

inline sqlite3_vfs* g_real = nullptr;

namespace shim {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // lives right behind this struct, in SQLite's allocation
    const char* name;    // SQLite keeps it alive until xClose; null for temporary files
};

inline File* Shim(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
inline sqlite3_file* Real(sqlite3_file* f) {
    return Shim(f)->real;
}
inline const sqlite3_io_methods* RealIo(sqlite3_file* f) {
    return Real(f)->pMethods;
}

inline int Close(sqlite3_file* f) {
    return RealIo(f)->xClose(Real(f));
}
inline int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    ++g_fileOps;
    if (g_fault.load() == Fault::ReadError) return SQLITE_IOERR_READ;
    return RealIo(f)->xRead(Real(f), buf, n, off);
}
inline int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    ++g_fileOps;
    switch (g_fault.load()) {
        case Fault::None:
        case Fault::ReadError:
            break;
        case Fault::IoError:
            return SQLITE_IOERR_WRITE;
        case Fault::DiskFull: {
            sqlite3_int64 size = 0;
            RealIo(f)->xFileSize(Real(f), &size);
            if (off + n > size) return SQLITE_FULL;
            break;
        }
    }
    return RealIo(f)->xWrite(Real(f), buf, n, off);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    ++g_fileOps;
    return RealIo(f)->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    ++g_fileOps;
    if (g_fault.load() == Fault::IoError) return SQLITE_IOERR_FSYNC;
    return RealIo(f)->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    ++g_fileOps;
    return RealIo(f)->xFileSize(Real(f), size);
}
inline int Lock(sqlite3_file* f, int level) {
    ++g_fileOps;
    return RealIo(f)->xLock(Real(f), level);
}
inline int Unlock(sqlite3_file* f, int level) {
    ++g_fileOps;
    return RealIo(f)->xUnlock(Real(f), level);
}
inline int CheckReserved(sqlite3_file* f, int* out) {
    ++g_fileOps;
    return RealIo(f)->xCheckReservedLock(Real(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealIo(f)->xFileControl(Real(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return RealIo(f)->xSectorSize(Real(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return RealIo(f)->xDeviceCharacteristics(Real(f));
}
// SQLite's unix VFS grows the -shm by writing into each new page, which on a
// full disk fails with SQLITE_IOERR_SHMSIZE: the first read of a store whose
// -shm is new meets that error.
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    ++g_fileOps;
    switch (g_fault.load()) {
        case Fault::None:
            break;
        case Fault::IoError:
        case Fault::ReadError:
            return SQLITE_IOERR_SHMMAP;
        case Fault::DiskFull: {
            struct stat st {};
            const char* name = Shim(f)->name;
            const bool allocated = name && stat((std::string(name) + "-shm").c_str(), &st) == 0 &&
                                   st.st_size >= static_cast<off_t>(page + 1) * size;
            if (extend && !allocated) return SQLITE_IOERR_SHMSIZE;
            break;
        }
    }
    return RealIo(f)->xShmMap(Real(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    ++g_fileOps;
    return RealIo(f)->xShmLock(Real(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    ++g_fileOps;
    RealIo(f)->xShmBarrier(Real(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    ++g_fileOps;
    return RealIo(f)->xShmUnmap(Real(f), deleteFlag);
}
// No memory-mapped reads: they would bypass the counting and the faults.
inline int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
inline int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

inline const sqlite3_io_methods kIo = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReserved,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ++g_fileOps;
    File* shim = Shim(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->name = name;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    shim->base.pMethods = rc == SQLITE_OK ? &kIo : nullptr;
    return rc;
}
inline int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    ++g_fileOps;
    return g_real->xDelete(g_real, name, syncDir);
}
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    ++g_fileOps;
    return g_real->xAccess(g_real, name, flags, out);
}
inline int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
inline int Randomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
inline int Sleep(sqlite3_vfs*, int us) {
    return g_real->xSleep(g_real, us);
}
inline int CurrentTime(sqlite3_vfs*, double* t) {
    return g_real->xCurrentTime(g_real, t);
}
inline int GetLastError(sqlite3_vfs*, int n, char* out) {
    return g_real->xGetLastError(g_real, n, out);
}
inline int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return g_real->xCurrentTimeInt64(g_real, t);
}

}  // namespace shim

inline const char* ShimVfs() {
    static constexpr const char* kName = "prefs-test-shim";
    static sqlite3_vfs vfs = [] {
        g_real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        v.iVersion = 2;
        v.szOsFile = static_cast<int>(sizeof(shim::File)) + g_real->szOsFile;
        v.mxPathname = g_real->mxPathname;
        v.zName = kName;
        v.xOpen = shim::Open;
        v.xDelete = shim::Delete;
        v.xAccess = shim::Access;
        v.xFullPathname = shim::FullPathname;
        v.xRandomness = shim::Randomness;
        v.xSleep = shim::Sleep;
        v.xCurrentTime = shim::CurrentTime;
        v.xGetLastError = shim::GetLastError;
        v.xCurrentTimeInt64 = shim::CurrentTimeInt64;
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    EXPECT_TRUE(registered);
    return kName;
}

}  // namespace eng::test
