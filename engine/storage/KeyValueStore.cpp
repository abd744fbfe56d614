#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/PrefsDatabase.h"
#include "engine/storage/SqliteStatement.h"

namespace engine {
namespace {

// Stored in prefs.kind; the index of each type in KeyValueStore::Value.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& folder)
    : db_(std::make_unique<internal::PrefsDatabase>(folder / kFileName)) {
    sqlite3* h = db_->handle();
    upsert_ = std::make_unique<internal::SqliteStatement>(
        h,
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = std::make_unique<internal::SqliteStatement>(h, "DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = std::make_unique<internal::SqliteStatement>(h, "DELETE FROM prefs");
    Load();
}

KeyValueStore::~KeyValueStore() {
    // Statements go before the connection they belong to.
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
}

void KeyValueStore::Load() {
    internal::SqliteStatement select(db_->handle(), "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        std::string key = select.ColumnText(0);
        std::int64_t kind = select.ColumnInt(1);
        int type = select.ColumnType(2);
        if (kind == kInt && type == SQLITE_INTEGER && select.ColumnInt(2) >= INT_MIN &&
            select.ColumnInt(2) <= INT_MAX) {
            cache_.emplace(std::move(key), static_cast<int>(select.ColumnInt(2)));
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            cache_.emplace(std::move(key), static_cast<float>(select.ColumnDouble(2)));
        } else if (kind == kFloat && type == SQLITE_NULL) {
            cache_.emplace(std::move(key), std::nanf(""));
        } else if (kind == kString && type == SQLITE_TEXT) {
            cache_.emplace(std::move(key), select.ColumnText(2));
        } else {
            Log::Warning("KeyValueStore: ignoring unreadable value of key \"" + key + "\" in " +
                         file().string());
        }
    }
    if (rc != SQLITE_DONE)
        Log::Error("KeyValueStore: could not read " + file().string() + ": " + db_->LastError());
}

bool KeyValueStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void KeyValueStore::Put(std::string_view key, Value value) {
    upsert_->BindText(1, key);
    upsert_->BindInt(2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        upsert_->BindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // SQLite stores a NaN as NULL; Load reads NULL floats back as NaN.
        if (std::isnan(*f))
            upsert_->BindNull(3);
        else
            upsert_->BindDouble(3, *f);
    } else {
        upsert_->BindText(3, std::get<std::string>(value));
    }
    if (upsert_->Run() != SQLITE_DONE) Report("save \"" + std::string(key) + "\"");

    auto it = cache_.find(key);
    if (it != cache_.end())
        it->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) cache_.erase(it);
    delete_->BindText(1, key);
    if (delete_->Run() != SQLITE_DONE) Report("delete \"" + std::string(key) + "\"");
}

void KeyValueStore::DeleteAll() {
    cache_.clear();
    if (deleteAll_->Run() != SQLITE_DONE) Report("delete all keys");
}

void KeyValueStore::Report(const std::string& what) const {
    Log::Error("KeyValueStore: could not " + what + " in " + file().string() + ": " + db_->LastError());
}

const std::filesystem::path& KeyValueStore::file() const { return db_->file(); }

bool KeyValueStore::IsPersistent() const { return db_->persistent(); }

}  // namespace engine
