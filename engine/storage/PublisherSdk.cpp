#include "engine/storage/PublisherSdk.h"

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PrefsDatabase.h"
#include "engine/storage/SqliteStatement.h"

namespace engine {
namespace {

// Stored in sdk_events.kind, and written in the log lines.
const char* KindName(PublisherSdk::NoticeKind kind) {
    switch (kind) {
        case PublisherSdk::NoticeKind::LevelStarted:
            return "level started";
        case PublisherSdk::NoticeKind::LevelCompleted:
            return "level completed";
        case PublisherSdk::NoticeKind::LevelFailed:
            return "level failed";
    }
    return "?";
}

}  // namespace

PublisherSdk::PublisherSdk(KeyValueStore& store)
    : store_(store),
      insert_(std::make_unique<internal::SqliteStatement>(
          store.db_->handle(), "INSERT INTO sdk_events(time, kind, level) VALUES(?1, ?2, ?3)")) {}

PublisherSdk::~PublisherSdk() = default;

void PublisherSdk::AddReadyListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void PublisherSdk::Initialize() {
    if (initializeCalled_) {
        Log::Warning("PublisherSdk: Initialize called again; ignored");
        return;
    }
    initializeCalled_ = true;
    Log::Info("PublisherSdk: initializing");
}

void PublisherSdk::Tick() {
    if (!initializeCalled_) return;
    if (!ready_) {
        ready_ = true;
        Log::Info("PublisherSdk: ready");
    }
    // Listeners added while these run wait for the next Tick.
    std::vector<std::function<void()>> due = std::exchange(listeners_, {});
    for (auto& listener : due) listener();
}

void PublisherSdk::LevelStarted(int level) { Record(NoticeKind::LevelStarted, level); }
void PublisherSdk::LevelCompleted(int level) { Record(NoticeKind::LevelCompleted, level); }
void PublisherSdk::LevelFailed(int level) { Record(NoticeKind::LevelFailed, level); }

void PublisherSdk::Record(NoticeKind kind, int level) {
    Log::Info(std::string("PublisherSdk: ") + KindName(kind) + " " + std::to_string(level));
    auto now = std::chrono::system_clock::now().time_since_epoch();
    insert_->BindInt(1, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    insert_->BindText(2, KindName(kind));
    insert_->BindInt(3, level);
    // The store has already said why it cannot save; a notice is not worth keeping for later.
    if (store_.saving_ == KeyValueStore::Saving::Off) {
        insert_->Reset();
        return;
    }
    int rc = store_.saving_ == KeyValueStore::Saving::On ? insert_->Run() : SQLITE_BUSY;
    if (store_.saving_ == KeyValueStore::Saving::Waiting) insert_->Reset();
    if (rc == SQLITE_DONE) return;
    std::string what = std::string(KindName(kind)) + " " + std::to_string(level);
    if (internal::PrefsDatabase::IsBusy(rc))
        Log::Info("PublisherSdk: " + what + " not recorded: " + store_.file().string() +
                  " is in use by another program");
    else
        Log::Error("PublisherSdk: could not record " + what + " in " + store_.file().string() + ": " +
                   store_.db_->Explain(rc));
}

std::vector<PublisherSdk::Notice> PublisherSdk::RecordedNotices() const {
    std::vector<Notice> notices;
    internal::SqliteStatement select(store_.db_->handle(),
                                     "SELECT time, kind, level FROM sdk_events ORDER BY id");
    while (select.Step() == SQLITE_ROW) {
        std::string name = select.ColumnText(1);
        for (NoticeKind kind :
             {NoticeKind::LevelStarted, NoticeKind::LevelCompleted, NoticeKind::LevelFailed})
            if (name == KindName(kind))
                notices.push_back({select.ColumnInt(0), kind, static_cast<int>(select.ColumnInt(2))});
    }
    return notices;
}

}  // namespace engine
