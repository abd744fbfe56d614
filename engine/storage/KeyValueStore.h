#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

namespace internal {
class PrefsDatabase;
class SqliteStatement;
}  // namespace internal

// The device's persistent store of ints, floats and texts by text key, in `prefs.sqlite` of a data folder.
//
// - Values keep their type: a key set as an int reads as the default through GetFloat or GetString.
//   HasKey is true whatever the type; setting a key with another type replaces value and type.
// - Reads come from memory (the whole store is loaded at opening); every Set and Delete is one committed
//   transaction with a full sync, so a value whose Set returned survives the process being killed.
// - An unreadable file is moved aside as `prefs.sqlite.corrupt-<n>` with a warning naming both paths,
//   and a fresh store starts. If no file can be used, the store works in memory and says so in the log.
// - A file that can be read but not written (read-only file, folder or disk, another user's file, a full
//   disk) keeps its saved values; saving is off for the run, with one warning that says why.
// - While another program holds the file, changes are kept in memory (one warning) and written by
//   RetryUnsaved on a later frame; what is still unsaved when the store closes is reported.
// Main thread only.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    enum class Access {
        ReadWrite,
        ReadOnly,  // read the saved values and never write the file: changes last for this run only
    };

    // Opens (or creates) `folder`/prefs.sqlite. The folder must exist (see DataFolder); with
    // Access::ReadOnly a missing file gives an empty store.
    explicit KeyValueStore(const std::filesystem::path& folder, Access access = Access::ReadWrite);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& file() const;
    // False when the values neither came from nor go to a file this run (no usable file).
    bool IsPersistent() const;
    // False when changes stay in memory for the rest of the run (asked for, or the file cannot be
    // written); true while changes wait for another program to let go of the file.
    bool CanSave() const;
    // Changes kept in memory while another program holds the file.
    int UnsavedCount() const;
    // Writes the kept changes if the file is free now; the frame loop calls it. Never waits.
    void RetryUnsaved();

private:
    friend class PublisherSdk;

    enum class Saving {
        On,
        Waiting,  // another program holds the file: changes are kept in `unsaved_`
        Off,
    };

    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void Load();
    void Put(std::string_view key, Value value);
    // Writes the cached value of `key`, or deletes it when it is not cached; an SQLite result code.
    int Write(const std::string& key);
    // Writes every kept change in one transaction; an SQLite result code.
    int WriteUnsaved();
    void Failed(int resultCode);

    std::unique_ptr<internal::PrefsDatabase> db_;
    std::unique_ptr<internal::SqliteStatement> upsert_;
    std::unique_ptr<internal::SqliteStatement> delete_;
    std::unique_ptr<internal::SqliteStatement> deleteAll_;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache_;
    Saving saving_ = Saving::On;
    std::set<std::string, std::less<>> unsaved_;
    bool unsavedDeleteAll_ = false;
};

}  // namespace engine
