#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

// In the child: counts up from the stored value, reporting each value whose SetInt has returned.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, int reportFd) {
    engine::Log::SetTerminalEnabled(false);
    KeyValueStore store(folder);
    if (!store.IsPersistent()) _exit(3);
    for (int i = store.GetInt("k", 0) + 1;; ++i) {
        store.SetInt("k", i);
        store.SetString("text", std::string(static_cast<std::size_t>(i % 5000), 'x'));
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
    }
}

bool ReadReport(int fd, int& value) {
    ssize_t n;
    do {
        n = read(fd, &value, sizeof value);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof value);
}

TEST(KeyValueStoreCrash, AValueWhoseSetReturnedSurvivesSigkillAtAnyMoment) {
    storage_test::TempFolder folder;
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    int lastAcknowledged = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(folder.path(), fds[1]);
        }
        close(fds[1]);

        const int reportsBeforeKill = std::uniform_int_distribution<int>(1, 40)(rng);
        int value = 0;
        int reports = 0;
        while (reports < reportsBeforeKill && ReadReport(fds[0], value)) {
            lastAcknowledged = value;
            ++reports;
        }
        // Land the kill anywhere inside the next writes, not only right after a report.
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (ReadReport(fds[0], value)) lastAcknowledged = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status << " after " << reports << " reports";
        ASSERT_EQ(reports, reportsBeforeKill);

        LogCapture log;
        KeyValueStore store(folder.path());
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        int stored = store.GetInt("k", -1);
        // The write in flight at the kill may or may not have been committed.
        EXPECT_GE(stored, lastAcknowledged);
        EXPECT_LE(stored, lastAcknowledged + 1);
        lastAcknowledged = stored;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite.corrupt-1"));
}

}  // namespace
