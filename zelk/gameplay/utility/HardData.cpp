#include "zelk/gameplay/utility/HardData.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace ZELK::internal {

void WarnDuplicateKey(const std::string& key) { engine::Log::Warning("Duplicate keys: " + key + "!"); }
void ErrorUndefinedType() { engine::Log::Error("Undefined setting type!!!"); }
void ErrorSavingUndefined() { engine::Log::Error("Pref saving not defined for this type"); }
void ErrorLoadingUndefined() { engine::Log::Error("Pref loading not defined for this type"); }

bool StoreHasKey(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }
void StoreDeleteKey(const std::string& key) { engine::PlayerPrefs::DeleteKey(key); }
int StoreGetInt(const std::string& key, int fallback) { return engine::PlayerPrefs::GetInt(key, fallback); }
void StoreSetInt(const std::string& key, int value) { engine::PlayerPrefs::SetInt(key, value); }
float StoreGetFloat(const std::string& key, float fallback) {
    return engine::PlayerPrefs::GetFloat(key, fallback);
}
void StoreSetFloat(const std::string& key, float value) { engine::PlayerPrefs::SetFloat(key, value); }
std::string StoreGetString(const std::string& key) { return engine::PlayerPrefs::GetString(key); }
void StoreSetString(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
}

namespace {
void Unreadable(const std::string& key, const std::string& text, const char* what) {
    engine::Log::Error("HardData \"" + key + "\": stored text \"" + text + "\" is not " + what +
                       "; the initial value is used and the entry is kept until the next write");
}
}  // namespace

bool ParseDoubleText(const std::string& key, const std::string& text, double& out) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        Unreadable(key, text, "a 64-bit float");
        return false;
    }
    out = v;
    return true;
}

bool ParseLongText(const std::string& key, const std::string& text, std::int64_t& out) {
    std::int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        Unreadable(key, text, "a 64-bit integer");
        return false;
    }
    out = v;
    return true;
}

std::string DoubleText(double value) {
    // Shortest text that reads back to the same value, whatever the locale.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void RegisterKeyListReset(std::vector<std::string>* list) {
    engine::Application::AddResetHook([list] { list->clear(); });
}

}  // namespace ZELK::internal
