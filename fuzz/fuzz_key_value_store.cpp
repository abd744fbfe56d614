// The device's store file, prefs.sqlite: opened, read through the level progress, written, and opened
// again. Damaged files are moved aside by the store; the folder is emptied after every input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/FuzzFolder.h"
#include "zelk/gameplay/level_management/LevelMan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"store"});
    const std::filesystem::path store = folder.assets() / "store";
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    std::filesystem::create_directories(store);
    folder.Write("store/prefs.sqlite", data, size);
    {
        engine::KeyValueStore kv(store);
        kv.GetInt("CURRENT_LEVEL_INDEX");
        kv.GetFloat("volume");
        kv.GetString("name");
        kv.SetInt("CURRENT_LEVEL_INDEX", 3);
    }
    {
        engine::ApplicationOptions o;
        o.dataDir = store.string();
        engine::Application app(o);
        engine::GameObject* go = engine::GameObject::Create("Level Manager");
        go->SetActive(false);
        auto* manager = go->AddComponent<ZELK::LevelMan>();
        manager->levelCount = 6;
        go->SetActive(true);
        manager->LoadNext(true);
        app.RunFrames(2);
    }
    return 0;
}
