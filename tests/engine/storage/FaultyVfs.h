/*
 * Puts a layer between SQLite and its default file system: the constructor copies the real
 * descriptor, swaps in its own Open and a table of forwarding file methods, and registers the
 * copy. Open places the real handle in the same buffer as ours, and later calls on our handle go
 * on to that one. The fault acts at one point per kind, in Open by changing the flags or in xWrite
 * by failing. SQLite passes the file methods only a file handle, so they find the object through
 * Current(). Connections must be closed before it ends, since their method table lives inside it.
 */
#pragma once
#include <sqlite3.h>

#include <cassert>

namespace storage_test {

// SQLite's file system with a fault put in on purpose, for stores that root's permissions cannot fake:
// every database file opens read-only, or every write finds the disk full. While it lives it is the
// default file system, so the store under test uses it unchanged. Create it before the store, end it
// after; one at a time.
class FaultyVfs {
public:
    enum class Fault { ReadOnlyFile, FullDisk };

    explicit FaultyVfs(Fault fault) {
        assert(!Current() && "one FaultyVfs at a time");
        Current() = this;
        fault_ = fault;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "lanesiege-faulty";
        // SQLite allocates this many bytes per handle, so it must cover our File plus the real
        // handle that Open places after it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        methods_ = {};
        // Version 3 tells SQLite that the shared memory and fetch methods are filled in; the
        // forwarders rely on the real handle having them too.
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = Real(f)->pMethods->xClose(Real(f));
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        // The failure comes before the real write, so no byte of the file changes. It hits the log
        // and journal files as well as the database.
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            if (Current()->fault_ == Fault::FullDisk) return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
            return Real(f)->pMethods->xTruncate(Real(f), s);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return Real(f)->pMethods->xFileSize(Real(f), s);
        };
        methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int del) {
            return Real(f)->pMethods->xShmUnmap(Real(f), del);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() {
        // Unregister first, then name the real file system as default again, since unregistering
        // alone does not choose which one takes over.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Current() = nullptr;
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    // Our handle, with the real file system's handle right behind it.
    struct File {
        // Must stay the first member: SQLite holds a sqlite3_file pointer that Real() casts back
        // to File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static FaultyVfs*& Current() {
        static FaultyVfs* current = nullptr;
        return current;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        FaultyVfs& self = *Current();
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Stays null until the open succeeds, because SQLite calls xClose on any handle with
        // methods set, even after a failed open.
        file->base.pMethods = nullptr;
        // READWRITE | CREATE becomes READONLY for the main database, while its log and journal
        // keep their flags. CREATE has to go too, as it is only valid together with READWRITE.
        if (self.fault_ == Fault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = self.real_->xOpen(self.real_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            // A failed real open may still need closing, and SQLite cannot do it because our own
            // methods are null.
            if (file->real->pMethods) file->real->pMethods->xClose(file->real);
            return rc;
        }
        file->base.pMethods = &self.methods_;
        return SQLITE_OK;
    }

    Fault fault_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace storage_test
