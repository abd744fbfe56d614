#pragma once
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::internal {

// The device database behind the key-value store and the publisher SDK's event table.
// Opening never fails: a file that is not one of our databases is moved aside (with a warning naming both
// paths) and a fresh one is created; a file that can be read but not written (read-only file, folder or
// disk, another user's file) is opened for reading only, with one warning saying why saving is off; when
// no file can be used at all, the database lives in memory and an error line says that nothing will be
// saved this run.
class PrefsDatabase {
public:
    // `readOnly`: read the file as it is and never write it (no warning: the caller asked for it).
    PrefsDatabase(std::filesystem::path file, bool readOnly);
    // How long a write waits for another connection to let go before it is left for a later frame.
    static constexpr int kBusyWaitMs = 100;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& file() const { return file_; }
    // False when the database lives in memory only.
    bool persistent() const { return persistent_; }
    // False when the file was opened for reading only.
    bool writable() const { return writable_; }
    // Why the file is read only, in plain words; empty when it is writable or was asked to be read only.
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    // SQLite's text for the last failed call.
    std::string LastError() const;
    // What a failed write's result code means for the player, in plain words ("the disk is full").
    std::string Explain(int resultCode) const;
    // A write that failed because another connection holds the lock, and may work later.
    static bool IsBusy(int resultCode);

private:
    void OpenInMemory();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
    bool writable_ = false;
    std::string readOnlyReason_;
};

}  // namespace engine::internal
