#pragma once
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

// Static front of the running Application's key-value store (see KeyValueStore for the rules).
// With no store attached, reads return their defaults, writes are dropped, and each call logs an error.
class PlayerPrefs {
public:
    // The Application attaches its store when it starts and detaches it (nullptr) when it ends.
    static void SetStore(KeyValueStore* store);
    static KeyValueStore* store();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every change is already committed when its call returns; kept for callers that save explicitly.
    static void Save();
};

}  // namespace engine
