#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"

namespace engine {

class KeyValueStore;
class PublisherSdk;

// The device's data folder, its key-value store and the publisher SDK, for one Application.
// The folder and the store open on first use, so runs that never save leave no files behind.
class StorageService : public Service {
public:
    explicit StorageService(Application& app);
    ~StorageService() override;

    static StorageService& Current();
    const std::filesystem::path& persistentDataPath();
    KeyValueStore& store();
    PublisherSdk& sdk();

    void FrameBegin() override;

private:
    std::string override_;
    std::filesystem::path folder_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<PublisherSdk> sdk_;
};

// Shorthand for the running Application's data folder.
std::string persistentDataPath();

}  // namespace engine
