#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class KeyValueStore;
namespace internal {
class SqliteStatement;
}

// The publisher's analytics front. It reports ready one frame after Initialize (never inside it), and
// records every level notice (wall-clock time, kind, level) in table sdk_events of the store's database,
// with an info line in the log. Main thread only.
class PublisherSdk {
public:
    enum class NoticeKind { LevelStarted, LevelCompleted, LevelFailed };
    struct Notice {
        std::int64_t timeMs;  // milliseconds since 1970-01-01 UTC
        NoticeKind kind;
        int level;
    };

    // The store must outlive the SDK.
    explicit PublisherSdk(KeyValueStore& store);
    ~PublisherSdk();
    PublisherSdk(const PublisherSdk&) = delete;
    PublisherSdk& operator=(const PublisherSdk&) = delete;

    // Each listener is called once, on the first Tick at which the SDK is ready (a listener added
    // after that is called on the next Tick).
    void AddReadyListener(std::function<void()> listener);
    void Initialize();
    // Called by the frame loop once per frame.
    void Tick();
    // True from the Tick that reported ready.
    bool IsInitialized() const { return ready_; }

    void LevelStarted(int level);
    void LevelCompleted(int level);
    void LevelFailed(int level);

    // Every notice recorded in the database, oldest first.
    std::vector<Notice> RecordedNotices() const;

private:
    void Record(NoticeKind kind, int level);

    KeyValueStore& store_;
    std::unique_ptr<internal::SqliteStatement> insert_;
    std::vector<std::function<void()>> listeners_;
    bool initializeCalled_ = false;
    bool ready_ = false;
};

}  // namespace engine
