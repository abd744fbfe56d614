#include "engine/storage/StorageService.h"

#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PublisherSdk.h"

namespace engine {

ENGINE_SERVICE(StorageService, 10);

StorageService::StorageService(Application& app)
    : override_(app.options().dataDir), readOnly_(app.options().readOnlyStore) {}

StorageService::~StorageService() {
    if (PlayerPrefs::store() == store_.get()) PlayerPrefs::SetStore(nullptr);
    sdk_.reset();
    store_.reset();
}

StorageService& StorageService::Current() { return *Application::Current().GetService<StorageService>(); }

const std::filesystem::path& StorageService::persistentDataPath() {
    if (folder_.empty()) folder_ = DataFolder::Resolve(override_, !readOnly_);
    return folder_;
}

KeyValueStore& StorageService::store() {
    if (!store_) {
        store_ = std::make_unique<KeyValueStore>(
            persistentDataPath(),
            readOnly_ ? KeyValueStore::Access::ReadOnly : KeyValueStore::Access::ReadWrite);
        PlayerPrefs::SetStore(store_.get());
    }
    return *store_;
}

PublisherSdk& StorageService::sdk() {
    if (!sdk_) sdk_ = std::make_unique<PublisherSdk>(store());
    return *sdk_;
}

void StorageService::FrameBegin() {
    if (sdk_) sdk_->Tick();
    if (store_ && store_->UnsavedCount() > 0 && --framesToRetry_ <= 0) {
        framesToRetry_ = kRetryEveryFrames;
        store_->RetryUnsaved();
    }
}

std::string persistentDataPath() { return StorageService::Current().persistentDataPath().string(); }

}  // namespace engine
