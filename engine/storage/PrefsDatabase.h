#pragma once
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::internal {

// The device database behind the key-value store and the publisher SDK's event table.
// Opening never fails: a file that is not one of our databases is moved aside (with a warning naming both
// paths) and a fresh one is created; when no file can be used at all, the database lives in memory and
// an error line says that nothing will be saved this run.
class PrefsDatabase {
public:
    explicit PrefsDatabase(std::filesystem::path file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& file() const { return file_; }
    // False when the database lives in memory only.
    bool persistent() const { return persistent_; }
    // SQLite's text for the last failed call.
    std::string LastError() const;

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
};

}  // namespace engine::internal
