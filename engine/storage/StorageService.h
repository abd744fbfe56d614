#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"

namespace engine {

class KeyValueStore;
class PublisherSdk;

// The device's data folder, its key-value store and the publisher SDK, for one Application.
// The folder and the store open on first use, so runs that never save leave no files behind. With the
// option readOnlyStore the store is only read and the folder is never made or written.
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
    // Frames between attempts to write changes that another program kept from the store.
    static constexpr int kRetryEveryFrames = 30;

    std::string override_;
    bool readOnly_ = false;
    int framesToRetry_ = kRetryEveryFrames;
    std::filesystem::path folder_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<PublisherSdk> sdk_;
};

// Shorthand for the running Application's data folder.
std::string persistentDataPath();

}  // namespace engine
