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

KeyValueStore::KeyValueStore(const std::filesystem::path& folder, Access access)
    : db_(std::make_unique<internal::PrefsDatabase>(folder / kFileName, access == Access::ReadOnly)) {
    if (!db_->writable()) saving_ = Saving::Off;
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
    if (saving_ == Saving::Waiting) {
        // A last, longer wait: the game is closing and nothing else is left to do.
        sqlite3_busy_timeout(db_->handle(), 1000);
        int rc = WriteUnsaved();
        if (rc == SQLITE_DONE) {
            saving_ = Saving::On;
        } else {
            Log::Error("KeyValueStore: " + std::to_string(UnsavedCount()) +
                       " changes were not saved: " + file().string() + " is still in use by another program");
        }
    }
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
    auto it = cache_.find(key);
    if (it != cache_.end())
        it->second = std::move(value);
    else
        it = cache_.emplace(std::string(key), std::move(value)).first;
    if (saving_ == Saving::Waiting) unsaved_.insert(it->first);
    if (saving_ != Saving::On) return;
    if (int rc = Write(it->first); rc != SQLITE_DONE) {
        unsaved_.insert(it->first);
        Failed(rc);
    }
}

int KeyValueStore::Write(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        delete_->BindText(1, key);
        return delete_->Run();
    }
    const Value& value = it->second;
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
    return upsert_->Run();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) cache_.erase(it);
    if (saving_ == Saving::Waiting) unsaved_.insert(std::string(key));
    if (saving_ != Saving::On) return;
    if (int rc = Write(std::string(key)); rc != SQLITE_DONE) {
        unsaved_.insert(std::string(key));
        Failed(rc);
    }
}

void KeyValueStore::DeleteAll() {
    cache_.clear();
    if (saving_ == Saving::Waiting) {
        unsaved_.clear();
        unsavedDeleteAll_ = true;
    }
    if (saving_ != Saving::On) return;
    if (int rc = deleteAll_->Run(); rc != SQLITE_DONE) {
        unsavedDeleteAll_ = true;
        Failed(rc);
    }
}

void KeyValueStore::Failed(int resultCode) {
    if (internal::PrefsDatabase::IsBusy(resultCode)) {
        saving_ = Saving::Waiting;
        Log::Warning("KeyValueStore: " + file().string() +
                     " is in use by another program; changes are kept and saved once it is free");
        return;
    }
    saving_ = Saving::Off;
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    Log::Warning("KeyValueStore: saving is off this run: " + file().string() + " cannot be written (" +
                 db_->Explain(resultCode) + "); changes last until the game closes");
}

int KeyValueStore::WriteUnsaved() {
    sqlite3* h = db_->handle();
    int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = unsavedDeleteAll_ ? deleteAll_->Run() : SQLITE_DONE;
    for (auto it = unsaved_.begin(); rc == SQLITE_DONE && it != unsaved_.end(); ++it) rc = Write(*it);
    if (rc == SQLITE_DONE) {
        int commit = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        if (commit == SQLITE_OK) {
            unsaved_.clear();
            unsavedDeleteAll_ = false;
            return SQLITE_DONE;
        }
        rc = commit;
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void KeyValueStore::RetryUnsaved() {
    if (saving_ != Saving::Waiting) return;
    sqlite3* h = db_->handle();
    sqlite3_busy_timeout(h, 0);
    int rc = WriteUnsaved();
    sqlite3_busy_timeout(h, internal::PrefsDatabase::kBusyWaitMs);
    if (rc == SQLITE_DONE) {
        saving_ = Saving::On;
        Log::Info("KeyValueStore: " + file().string() + " is free again; the kept changes are saved");
    } else if (!internal::PrefsDatabase::IsBusy(rc)) {
        Failed(rc);
    }
}

bool KeyValueStore::CanSave() const { return saving_ != Saving::Off; }

int KeyValueStore::UnsavedCount() const {
    return static_cast<int>(unsaved_.size()) + (unsavedDeleteAll_ ? 1 : 0);
}

const std::filesystem::path& KeyValueStore::file() const { return db_->file(); }

bool KeyValueStore::IsPersistent() const { return db_->persistent(); }

}  // namespace engine
