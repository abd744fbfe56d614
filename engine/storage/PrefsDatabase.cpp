#include "engine/storage/PrefsDatabase.h"

#include <sqlite3.h>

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
    Unavailable,  // cannot be used now (locked, read-only, I/O): leave it alone
};

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Attempt Failure(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {IsDamageCode(rc) ? Outcome::Unusable : Outcome::Unavailable, reason};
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

Attempt CheckColumns(sqlite3* db, const char* table, const std::vector<std::string>& expected) {
    SqliteStatement stmt(db, "SELECT name FROM pragma_table_info(?1)");
    stmt.BindText(1, table);
    std::vector<std::string> names;
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) names.push_back(stmt.ColumnText(0));
    if (rc != SQLITE_DONE) return Failure(db, rc);
    if (names != expected) return {Outcome::Unusable, std::string("unexpected columns in table ") + table};
    return {};
}

// Checks that an existing file holds our schema; an empty one gets it.
Attempt Validate(sqlite3* db) {
    std::vector<std::string> check;
    int rc = QueryTexts(db, "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_DONE) return Failure(db, rc);
    if (check.size() != 1 || check[0] != "ok")
        return {Outcome::Unusable,
                "integrity check failed: " + (check.empty() ? std::string("no result") : check[0])};

    if (sqlite3_db_readonly(db, "main") == 1) return {Outcome::Unavailable, "the file is read-only"};

    std::vector<std::string> objects;
    rc = QueryTexts(db, "SELECT type || ' ' || name FROM sqlite_schema", objects);
    if (rc != SQLITE_DONE) return Failure(db, rc);

    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK) return Failure(db, rc);
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return Failure(db, rc);

    if (objects.empty() && applicationId == 0 && version == 0) {
        char* error = nullptr;
        rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &error);
        std::string message = error ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {IsDamageCode(rc) ? Outcome::Unusable : Outcome::Unavailable, message};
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
    if (Attempt a = CheckColumns(db, "prefs", {"key", "kind", "value"}); a.outcome != Outcome::Ok) return a;
    return CheckColumns(db, "sdk_events", {"id", "time", "kind", "level"});
}

void Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the file for a moment.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

Attempt Open(const fs::path& file, sqlite3*& db) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return {Outcome::Unusable, "not a regular file"};

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    Configure(db);
    Attempt attempt = Validate(db);
    if (attempt.outcome != Outcome::Ok) return attempt;

    // WAL with a full sync at every commit: a Set that returned is on the disk, whatever happens next.
    std::vector<std::string> mode;
    rc = QueryTexts(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_DONE) return Failure(db, rc);
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    return {};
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

PrefsDatabase::PrefsDatabase(std::filesystem::path file) : file_(std::move(file)) {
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
    if (attempt.outcome == Outcome::Ok) {
        persistent_ = true;
        return;
    }

    Close(db_);
    Log::Error("KeyValueStore: cannot use " + file_.string() + " (" + attempt.reason +
               "); values will not be saved this run");
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        Configure(db_);
        Validate(db_);
    } else {
        Close(db_);
    }
}

PrefsDatabase::~PrefsDatabase() { sqlite3_close_v2(db_); }

std::string PrefsDatabase::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

}  // namespace engine::internal
