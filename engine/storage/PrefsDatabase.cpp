#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqliteStatement.h"

namespace engine::internal {
namespace {

namespace fs = std::filesystem;

// Marks a database as ours ("LSKV"), so an unrelated SQLite file is never taken for a store.
constexpr int kApplicationId = 0x4C534B56;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE sdk_events(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, kind TEXT NOT NULL,"
    " level INTEGER NOT NULL);"
    "PRAGMA application_id = 1280527190;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1280527190);

enum class Outcome {
    Ok,
    Unusable,     // not one of our databases, or damaged: move it aside
    ReadOnly,     // can be read but not written: read it, save nothing
    Unavailable,  // cannot be used now (locked, I/O): leave it alone
};

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Codes with which a file that exists refuses to be written.
bool IsWriteDenied(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH || primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// What the file system says about writing `file`; empty when it sees no reason.
std::string FileSystemReason(const fs::path& file) {
    fs::path folder = file.parent_path();
    struct statvfs volume {};
    if (statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return "the disk it is on is mounted read-only";
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && access(file.c_str(), W_OK) != 0)
        return st.st_uid != geteuid() ? "the file belongs to another user" : "the file is read-only";
    if (stat(folder.c_str(), &st) == 0 && access(folder.c_str(), W_OK | X_OK) != 0)
        return st.st_uid != geteuid() ? "its folder belongs to another user" : "its folder is read-only";
    return {};
}

std::string ExplainCode(const fs::path& file, int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using it";
    if (primary == SQLITE_FULL) return "the disk is full";
    if (std::string reason = FileSystemReason(file); !reason.empty()) return reason;
    if (primary == SQLITE_READONLY) return "it can only be read";
    if (primary == SQLITE_IOERR) return "the disk reported an error while writing";
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        return "it cannot be opened for writing";
    return sqlite3_errstr(rc);
}

Attempt Failure(sqlite3* db, const fs::path& file, int rc) {
    if (IsDamageCode(rc)) return {Outcome::Unusable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    std::error_code ec;
    if (IsWriteDenied(rc) && fs::exists(file, ec)) return {Outcome::ReadOnly, ExplainCode(file, rc)};
    return {Outcome::Unavailable, ExplainCode(file, rc)};
}

// Runs a one-column query and collects its rows as text.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    SqliteStatement stmt(db, sql);
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) out.push_back(stmt.ColumnText(0));
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    SqliteStatement stmt(db, sql);
    int rc = stmt.Step();
    if (rc != SQLITE_ROW) return rc;
    out = stmt.ColumnInt(0);
    return SQLITE_OK;
}

Attempt CheckColumns(sqlite3* db, const fs::path& file, const char* table,
                     const std::vector<std::string>& expected) {
    SqliteStatement stmt(db, "SELECT name FROM pragma_table_info(?1)");
    stmt.BindText(1, table);
    std::vector<std::string> names;
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) names.push_back(stmt.ColumnText(0));
    if (rc != SQLITE_DONE) return Failure(db, file, rc);
    if (names != expected) return {Outcome::Unusable, std::string("unexpected columns in table ") + table};
    return {};
}

// Checks that an existing file holds our schema; an empty one gets it, unless it is only read.
Attempt Validate(sqlite3* db, const fs::path& file, bool forWriting) {
    std::vector<std::string> check;
    int rc = QueryTexts(db, "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_DONE) return Failure(db, file, rc);
    if (check.size() != 1 || check[0] != "ok")
        return {Outcome::Unusable,
                "integrity check failed: " + (check.empty() ? std::string("no result") : check[0])};

    if (forWriting && sqlite3_db_readonly(db, "main") == 1)
        return {Outcome::ReadOnly, ExplainCode(file, SQLITE_READONLY)};

    std::vector<std::string> objects;
    rc = QueryTexts(db, "SELECT type || ' ' || name FROM sqlite_schema", objects);
    if (rc != SQLITE_DONE) return Failure(db, file, rc);

    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK)
        return Failure(db, file, rc);
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return Failure(db, file, rc);

    if (objects.empty() && applicationId == 0 && version == 0) {
        if (!forWriting) return {Outcome::Unavailable, "it holds no values yet"};
        char* error = nullptr;
        rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &error);
        std::string message = error ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            Attempt failed = Failure(db, file, rc);
            if (failed.outcome == Outcome::Unusable) failed.reason = message;
            return failed;
        }
        return {};
    }

    if (applicationId != kApplicationId) return {Outcome::Unusable, "not a Lane Siege store"};
    if (version != kSchemaVersion)
        return {Outcome::Unusable, "unknown store version " + std::to_string(version)};
    // Only our own tables: a trigger or view slipped into the file would run with our statements.
    const std::set<std::string> allowed = {"table prefs", "table sdk_events"};
    for (const std::string& object : objects)
        if (!allowed.count(object)) return {Outcome::Unusable, "unexpected schema object " + object};
    if (objects.size() != allowed.size()) return {Outcome::Unusable, "missing tables"};
    if (Attempt a = CheckColumns(db, file, "prefs", {"key", "kind", "value"}); a.outcome != Outcome::Ok)
        return a;
    return CheckColumns(db, file, "sdk_events", {"id", "time", "kind", "level"});
}

void Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the file for a moment; longer holds are waited out on later
    // frames by the store, never at start-up.
    sqlite3_busy_timeout(db, PrefsDatabase::kBusyWaitMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

Attempt Open(const fs::path& file, sqlite3*& db) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return {Outcome::Unusable, "not a regular file"};

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(db, file, rc);
    Configure(db);
    Attempt attempt = Validate(db, file, true);
    if (attempt.outcome != Outcome::Ok) return attempt;

    // WAL with a full sync at every commit: a Set that returned is on the disk, whatever happens next.
    std::vector<std::string> mode;
    rc = QueryTexts(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_DONE) return Failure(db, file, rc);
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, file, rc);
    return {};
}

// "file:" URI of a path, with the characters that URIs reserve escaped.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

Attempt OpenOnce(const fs::path& file, const char* query, sqlite3*& db) {
    int rc =
        sqlite3_open_v2(FileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return Failure(db, file, rc);
    Configure(db);
    return Validate(db, file, false);
}

// Opens for reading only. A store in a folder that cannot be written has no room for SQLite's shared
// memory file; it is then read as immutable, which is sound because a closed store leaves no log behind.
Attempt OpenForReading(const fs::path& file, sqlite3*& db) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return {Outcome::Unavailable, "there is no such file"};
    if (!fs::is_regular_file(status)) return {Outcome::Unusable, "not a regular file"};
    Attempt attempt = OpenOnce(file, "mode=ro", db);
    if (attempt.outcome == Outcome::Ok || attempt.outcome == Outcome::Unusable) return attempt;
    sqlite3_close_v2(db);
    db = nullptr;
    return OpenOnce(file, "mode=ro&immutable=1", db);
}

void Close(sqlite3*& db) {
    sqlite3_close_v2(db);
    db = nullptr;
}

fs::path AsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

// Moves the file and the journals that belong to it; returns false (with ec set) if the file stays.
bool MoveAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path from = file, to = aside;
        from += suffix;
        to += suffix;
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(from, ignored))) fs::rename(from, to, ignored);
    }
    fs::path shm = file;
    shm += "-shm";
    std::error_code ignored;
    fs::remove(shm, ignored);
    return true;
}

}  // namespace

PrefsDatabase::PrefsDatabase(std::filesystem::path file, bool readOnly) : file_(std::move(file)) {
    if (readOnly) {
        Attempt attempt = OpenForReading(file_, db_);
        if (attempt.outcome == Outcome::Ok) {
            persistent_ = true;
            return;
        }
        Close(db_);
        if (attempt.outcome == Outcome::Unusable)
            Log::Warning("KeyValueStore: cannot read " + file_.string() + " (" + attempt.reason +
                         "); starting from default values");
        OpenInMemory();
        return;
    }

    Attempt attempt = Open(file_, db_);
    if (attempt.outcome == Outcome::Unusable) {
        Close(db_);
        fs::path aside = AsideName(file_);
        std::error_code ec;
        if (MoveAside(file_, aside, ec)) {
            Log::Warning("KeyValueStore: " + file_.string() + " is unreadable (" + attempt.reason +
                         "); moved it to " + aside.string() + " and started a fresh store");
            attempt = Open(file_, db_);
        } else {
            attempt = {Outcome::Unavailable,
                       attempt.reason + ", and it could not be moved aside: " + ec.message()};
        }
    }
    if (attempt.outcome == Outcome::ReadOnly) {
        Close(db_);
        Attempt reading = OpenForReading(file_, db_);
        if (reading.outcome == Outcome::Ok) {
            persistent_ = true;
            readOnlyReason_ = attempt.reason;
            Log::Warning("KeyValueStore: saving is off this run: " + file_.string() +
                         " can be read but not written (" + attempt.reason +
                         "); the saved values are used as they are");
            return;
        }
        attempt = {Outcome::Unavailable, attempt.reason + ", and reading it failed too: " + reading.reason};
    }
    if (attempt.outcome == Outcome::Ok) {
        persistent_ = true;
        writable_ = true;
        return;
    }

    Close(db_);
    Log::Error("KeyValueStore: cannot use " + file_.string() + " (" + attempt.reason +
               "); values will not be saved this run");
    OpenInMemory();
}

void PrefsDatabase::OpenInMemory() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        Configure(db_);
        Validate(db_, {}, true);
        writable_ = true;
    } else {
        Close(db_);
    }
}

PrefsDatabase::~PrefsDatabase() { sqlite3_close_v2(db_); }

std::string PrefsDatabase::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

std::string PrefsDatabase::Explain(int resultCode) const { return ExplainCode(file_, resultCode); }

bool PrefsDatabase::IsBusy(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace engine::internal
