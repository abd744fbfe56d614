#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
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
// Main thread only.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens (or creates) `folder`/prefs.sqlite. The folder must exist (see DataFolder).
    explicit KeyValueStore(const std::filesystem::path& folder);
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
    // False when nothing reaches the disk this run (no usable file).
    bool IsPersistent() const;

private:
    friend class PublisherSdk;

    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void Load();
    void Put(std::string_view key, Value value);
    void Report(const std::string& what) const;

    std::unique_ptr<internal::PrefsDatabase> db_;
    std::unique_ptr<internal::SqliteStatement> upsert_;
    std::unique_ptr<internal::SqliteStatement> delete_;
    std::unique_ptr<internal::SqliteStatement> deleteAll_;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache_;
};

}  // namespace engine
