#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageService.h"

namespace engine {
namespace {

KeyValueStore* g_store = nullptr;

KeyValueStore* Store(const char* call) {
    // The running Application opens its store on first use.
    if (g_store == nullptr && Application::CurrentOrNull()) {
        if (auto* storage = Application::Current().GetService<StorageService>()) storage->store();
    }
    if (g_store == nullptr)
        Log::Error(std::string("PlayerPrefs.") + call + ": no key-value store is attached");
    return g_store;
}

}  // namespace

void PlayerPrefs::SetStore(KeyValueStore* store) { g_store = store; }
KeyValueStore* PlayerPrefs::store() { return g_store; }

bool PlayerPrefs::HasKey(std::string_view key) {
    KeyValueStore* s = Store("HasKey");
    return s && s->HasKey(key);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    KeyValueStore* s = Store("GetInt");
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    KeyValueStore* s = Store("GetFloat");
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    KeyValueStore* s = Store("GetString");
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (KeyValueStore* s = Store("SetInt")) s->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (KeyValueStore* s = Store("SetFloat")) s->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (KeyValueStore* s = Store("SetString")) s->SetString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (KeyValueStore* s = Store("DeleteKey")) s->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (KeyValueStore* s = Store("DeleteAll")) s->DeleteAll();
}

void PlayerPrefs::Save() { Store("Save"); }

}  // namespace engine
