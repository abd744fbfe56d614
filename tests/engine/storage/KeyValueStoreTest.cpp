/*
 * Checks what reaches the disk by closing one store and opening another on the same folder, then
 * puts the store through read-only files, a full disk, a lock held elsewhere, unreadable files and
 * a process killed while writing. What is logged is part of the expected behaviour, so a
 * LogCapture is usually alive before the store opens. The inner scopes carry meaning: they close a
 * store before its file is compared or reopened, and they end a fault at a known point. Two suites
 * run one test body over a table of named causes, each with a function that sets the cause up.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/FaultyVfs.h"
#include "engine/storage/TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using storage_test::FaultyVfs;
using storage_test::TempFolder;
namespace fs = std::filesystem;

class StoredValues : public ::testing::Test {
protected:
    TempFolder folder;
    LogCapture log;

    // Runs after the locals of the test body are destroyed, so it also catches what a store logs
    // while closing.
    void TearDown() override {
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
};

TEST_F(StoredValues, AFreshStoreHasNoKeysAndReturnsDefaults) {
    KeyValueStore store(folder.path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.file(), folder / "prefs.sqlite");
    EXPECT_FALSE(store.HasKey("CURRENT_LEVEL_INDEX"));
    EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 0);
    // The key is still absent, so the given default comes back in place of the 0 used when none is
    // given.
    EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("name", "none"), "none");
}

TEST_F(StoredValues, IntsSurviveReopeningTheFile) {
    const int values[] = {0, 1, -1, 42, INT_MAX, INT_MIN};
    {
        KeyValueStore store(folder.path());
        for (int v : values) store.SetInt("int_" + std::to_string(v), v);
    }
    KeyValueStore store(folder.path());
    for (int v : values) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(store.HasKey("int_" + std::to_string(v)));
        // The default 12345 is not among the values, so a lost key cannot pass as a stored one,
        // not even for 0.
        EXPECT_EQ(store.GetInt("int_" + std::to_string(v), 12345), v);
    }
}

TEST_F(StoredValues, FloatsSurviveReopeningTheFileBitForBit) {
    // Chosen to expose a detour through text or rounding: 0.1f has no exact binary form, and
    // FLT_TRUE_MIN is the smallest subnormal, which a flush to zero would lose.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -1.5f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_TRUE_MIN,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int count = static_cast<int>(std::size(values));
    {
        KeyValueStore store(folder.path());
        for (int i = 0; i < count; ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        // Kept out of the array because NaN never equals itself, so the EXPECT_EQ in the loop
        // would fail on it.
        store.SetFloat("nan", std::nanf(""));
    }
    KeyValueStore store(folder.path());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(values[i]);
        float read = store.GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(read, values[i]);
        // -0.0f == 0.0f is true, so only the sign bit shows that the minus was kept.
        EXPECT_EQ(std::signbit(read), std::signbit(values[i]));
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

TEST_F(StoredValues, StringsSurviveReopeningTheFileByteForByte) {
    // The explicit length 10 counts 3 letters, the zero byte and 6 more letters; without it the
    // string would end at "nul". The fifth value is not valid UTF-8, so it must come back as raw
    // bytes.
    const std::string values[] = {"",
                                  "Level 3",
                                  "naïve ✓",
                                  std::string("nul\0inside", 10),
                                  "\xff\xfe not utf-8",
                                  std::string(100000, 'x')};
    const int count = static_cast<int>(std::size(values));
    {
        KeyValueStore store(folder.path());
        for (int i = 0; i < count; ++i) store.SetString("s" + std::to_string(i), values[i]);
    }
    KeyValueStore store(folder.path());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store.HasKey("s" + std::to_string(i)));
        // For the empty string the default matters: getting "default" back would mean that an
        // empty value was taken for a missing one.
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "default"), values[i]);
    }
}

TEST_F(StoredValues, KeysThatLookLikeSqlAreStoredAsPlainText) {
    // The empty string is a valid key here, and % and _ would act as wildcards in a LIKE
    // comparison. The length 4 keeps the zero byte and the two letters after it in the key.
    const std::string keys[] = {
        "'; DROP TABLE prefs; --",   "\"quoted\"", "a%b_c", "", std::string("k\0ey", 4),
        "BALANCE_CurrencyType_Coins"};
    {
        KeyValueStore store(folder.path());
        int i = 0;
        for (const std::string& key : keys) store.SetInt(key, ++i);
    }
    KeyValueStore store(folder.path());
    int i = 0;
    // Counts through the keys in the same order as the writes, so the first must hold 1 and the
    // last 6; two keys folded into one would give a wrong number.
    for (const std::string& key : keys) EXPECT_EQ(store.GetInt(key, -1), ++i) << key;
    // If the key with the zero byte had been cut short there, it would be found as "k".
    EXPECT_FALSE(store.HasKey("k"));
}

TEST_F(StoredValues, AValueReadAsAnotherTypeGivesTheDefault) {
    KeyValueStore store(folder.path());
    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    // Text that would parse as a number, so the -1 expected from GetInt and GetFloat shows that
    // nothing is converted.
    store.SetString("s", "7");
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    // A mismatched read leaves the key in place: HasKey is true whatever the type of the value.
    EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("s"));
}

TEST_F(StoredValues, SettingAKeyWithAnotherTypeReplacesItsTypeOnDisk) {
    {
        KeyValueStore store(folder.path());
        store.SetInt("k", 5);
        store.SetString("k", "five");
    }
    KeyValueStore store(folder.path());
    // The old 5 must not live on beside the new string, so an int read gives the default after
    // reopening.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
}

TEST_F(StoredValues, OverwritingKeepsOnlyTheLastValue) {
    {
        KeyValueStore store(folder.path());
        for (int i = 0; i < 10; ++i) store.SetInt("LAST_UNLOCKED_INDEX", i);
    }
    KeyValueStore store(folder.path());
    EXPECT_EQ(store.GetInt("LAST_UNLOCKED_INDEX"), 9);
}

TEST_F(StoredValues, DeleteKeyRemovesOneKeyForGood) {
    {
        KeyValueStore store(folder.path());
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.DeleteKey("drop");
        // Deleting an unknown key is allowed and silent; TearDown would fail the test on a warning
        // or an error.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("drop", -1), -1);
    }
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("drop"));
    EXPECT_EQ(store.GetInt("keep"), 1);
}

TEST_F(StoredValues, DeleteAllRemovesEveryKeyForGood) {
    {
        KeyValueStore store(folder.path());
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a") || store.HasKey("b") || store.HasKey("c"));
        // Shows that the store still takes writes after DeleteAll, and that the removal does not
        // swallow a later value.
        store.SetInt("after", 4);
    }
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("a") || store.HasKey("b") || store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 4);
}

TEST_F(StoredValues, TwoStoresOnOneFolderSeeEachOthersWritesAfterReopening) {
    KeyValueStore first(folder.path());
    {
        KeyValueStore second(folder.path());
        second.SetInt("from_second", 2);
    }
    // The first store was opened before "from_second" existed. Its write must add to the file, not
    // replace the contents with what it loaded, or the third store would miss that key.
    first.SetInt("from_first", 1);
    KeyValueStore third(folder.path());
    EXPECT_EQ(third.GetInt("from_first"), 1);
    EXPECT_EQ(third.GetInt("from_second"), 2);
}

// ---- stores that cannot be written

std::string ReadBytes(const fs::path& file) {
    // A file that is missing or cannot be opened reads as an empty string, since the stream then
    // yields no characters.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The store closes on return, so the tests that follow start from a file with no open connection
// of its own.
void SeedProgress(const fs::path& folder) {
    KeyValueStore store(folder);
    store.SetInt("CURRENT_LEVEL_INDEX", 7);
    store.SetString("name", "Robin");
}

bool RunningAsRoot() { return geteuid() == 0; }

// One way a store ends up readable but not writable; `apply` returns what undoes it.
struct ReadOnlyCause {
    // Also becomes the test's name once its other characters are replaced by underscores, so it
    // must stay unique after that.
    const char* name;
    bool needsPermissions;  // root ignores file modes: such a cause is only real for other users
    // The void pointer lets one type hold either a live FaultyVfs or a bare clean-up action; the
    // fault lasts as long as the pointer does.
    std::function<std::shared_ptr<void>(const fs::path& folder)> apply;
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const ReadOnlyCause& cause, std::ostream* os) { *os << cause.name; }

std::shared_ptr<void> Chmod(const fs::path& path, fs::perms perms) {
    fs::perms before = fs::status(path).permissions();
    fs::permissions(path, perms);
    // A shared_ptr made from null with a deleter still runs that deleter when the last owner goes,
    // which puts the old mode back.
    return std::shared_ptr<void>(nullptr, [path, before](void*) { fs::permissions(path, before); });
}

// The folder case keeps owner_exec because reaching a file inside needs it; without write
// permission SQLite cannot create its side files there.
const ReadOnlyCause kReadOnlyCauses[] = {
    {"the file system opens it read only", false,
     [](const fs::path&) { return std::make_shared<FaultyVfs>(FaultyVfs::Fault::ReadOnlyFile); }},
    {"a read-only file", true,
     [](const fs::path& folder) { return Chmod(folder / "prefs.sqlite", fs::perms::owner_read); }},
    {"a read-only folder", true,
     [](const fs::path& folder) { return Chmod(folder, fs::perms::owner_read | fs::perms::owner_exec); }},
};

class KeyValueStoreReadOnly : public ::testing::TestWithParam<ReadOnlyCause> {};

TEST_P(KeyValueStoreReadOnly, TheSavedValuesLoadAndSavingIsOffWithOneWarningSayingWhy) {
    if (GetParam().needsPermissions && RunningAsRoot()) GTEST_SKIP() << "root writes whatever the file mode";
    TempFolder folder;
    SeedProgress(folder.path());
    const fs::path file = folder / "prefs.sqlite";
    const std::string saved = ReadBytes(file);
    {
        // Declared before the log and the store so that it is destroyed last: the store also
        // closes under the fault, and only then are the modes or the file system restored.
        std::shared_ptr<void> fault = GetParam().apply(folder.path());
        LogCapture log;
        KeyValueStore store(folder.path());
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 7);
        EXPECT_EQ(store.GetString("name"), "Robin");
        EXPECT_FALSE(store.CanSave());
        store.SetInt("CURRENT_LEVEL_INDEX", 8);
        store.DeleteKey("name");
        // Changes still apply in memory: this store reads 8 and has no "name", while the file
        // keeps 7 and "Robin".
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 8);
        EXPECT_FALSE(store.HasKey("name"));

        std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        // One warning covers the opening and both refused changes, so a game that saves often does
        // not flood the log.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("saving is off"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        // The reason given must be the read-only state, not a general read or write failure.
        EXPECT_EQ(warnings[0].find("I/O error"), std::string::npos) << warnings[0];
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
    // Compared once the store is closed, so a write made during closing would show up too.
    EXPECT_EQ(ReadBytes(file), saved);
    KeyValueStore again(folder.path());
    EXPECT_EQ(again.GetInt("CURRENT_LEVEL_INDEX"), 7);
}

INSTANTIATE_TEST_SUITE_P(Causes, KeyValueStoreReadOnly, ::testing::ValuesIn(kReadOnlyCauses),
                         [](const ::testing::TestParamInfo<ReadOnlyCause>& info) {
                             // GoogleTest accepts only letters, digits and underscores: "a
                             // read-only file" becomes "a_read_only_file". The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(KeyValueStoreFullDisk, TheFirstFailedWriteTurnsSavingOffWithOneWarningThatTheDiskIsFull) {
    TempFolder folder;
    SeedProgress(folder.path());
    {
        // Starts after the seeding, which needs working writes, and outlives the store opened
        // under it.
        FaultyVfs full(FaultyVfs::Fault::FullDisk);
        LogCapture log;
        KeyValueStore store(folder.path());
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 7);
        // Opening and reading log nothing on a full disk, so the one warning counted below comes
        // from the two SetInt calls.
        EXPECT_TRUE(log.Lines().empty());
        store.SetInt("CURRENT_LEVEL_INDEX", 8);
        // A second change after the failure still applies in memory but must not add a second
        // warning.
        store.SetInt("LAST_UNLOCKED_INDEX", 8);
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 8);
        EXPECT_FALSE(store.CanSave());
        std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("the disk is full"), std::string::npos) << warnings[0];
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
    // Opened with the real file system back in place: the refused 8 left the saved 7 untouched.
    KeyValueStore again(folder.path());
    EXPECT_EQ(again.GetInt("CURRENT_LEVEL_INDEX"), 7);
}

TEST(KeyValueStoreAskedReadOnly, ItReadsTheSavedValuesAndNeverWritesTheFile) {
    TempFolder folder;
    SeedProgress(folder.path());
    const std::string saved = ReadBytes(folder / "prefs.sqlite");
    {
        LogCapture log;
        KeyValueStore store(folder.path(), KeyValueStore::Access::ReadOnly);
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 7);
        store.SetInt("CURRENT_LEVEL_INDEX", 4);
        // Empties only the copy in memory; the byte comparison after the scope shows that the file
        // keeps both values.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_FALSE(store.CanSave());
        // Being read-only was requested here, so unlike a store that turns out to be read-only,
        // this one gives no warning.
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(ReadBytes(folder / "prefs.sqlite"), saved);
    // SQLite may leave its empty log beside the file; nothing is written to it.
    EXPECT_EQ(ReadBytes(folder / "prefs.sqlite-wal"), "");
}

TEST(KeyValueStoreAskedReadOnly, WithoutAFileItStartsEmptyAndMakesNone) {
    TempFolder folder;
    LogCapture log;
    {
        KeyValueStore store(folder.path(), KeyValueStore::Access::ReadOnly);
        EXPECT_FALSE(store.HasKey("CURRENT_LEVEL_INDEX"));
        store.SetInt("CURRENT_LEVEL_INDEX", 4);
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 4);
    }
    EXPECT_TRUE(log.Lines().empty());
    // Checked after the store has closed: neither a database nor a side file was left, although a
    // value was set.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// ---- a store that another program holds

// Another connection that holds the write lock of a store until it is let go.
class LockHolder {
public:
    explicit LockHolder(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first
        // statement that needs it.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() { LetGo(); }
    // Can be called early by a test and again by the destructor: the null handle makes the second
    // call do nothing. The transaction wrote nothing, so the rollback only frees the lock.
    void LetGo() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(KeyValueStoreHeld, ValuesLoadAtOnceAndChangesAreWrittenOnceTheOtherProgramLetsGo) {
    TempFolder folder;
    SeedProgress(folder.path());
    // Taken before the store opens, so opening and loading also have to work while another
    // connection holds the write lock.
    LockHolder other(folder / "prefs.sqlite");
    LogCapture log;
    {
        KeyValueStore store(folder.path());
        EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 7);
        store.SetInt("CURRENT_LEVEL_INDEX", 8);
        store.SetInt("LAST_UNLOCKED_INDEX", 8);
        store.DeleteKey("name");
        // A held lock is temporary, so saving stays on and the changes wait, unlike with a full
        // disk or a read-only file.
        EXPECT_TRUE(store.CanSave());
        // Two values set and one key deleted make 3: a deletion waits its turn like a write.
        EXPECT_EQ(store.UnsavedCount(), 3);
        std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("in use by another program"), std::string::npos) << warnings[0];

        store.RetryUnsaved();
        // The lock is still held, so the retry changes nothing and the count stays at 3. Only the
        // retry after LetGo brings it to 0.
        EXPECT_EQ(store.UnsavedCount(), 3);
        other.LetGo();
        store.RetryUnsaved();
        EXPECT_EQ(store.UnsavedCount(), 0);
        // With nothing waiting and the lock free, a new change is written directly and leaves the
        // count at 0.
        store.SetInt("CURRENT_LEVEL_INDEX", 9);
        EXPECT_EQ(store.UnsavedCount(), 0);
    }
    // Still the first warning only: neither the failed retry nor the successful one added another.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    KeyValueStore again(folder.path());
    EXPECT_EQ(again.GetInt("CURRENT_LEVEL_INDEX"), 9);
    EXPECT_EQ(again.GetInt("LAST_UNLOCKED_INDEX"), 8);
    EXPECT_FALSE(again.HasKey("name"));
}

TEST(KeyValueStoreHeld, ChangesStillHeldBackWhenTheStoreClosesAreReportedAndTheFileKeepsItsValues) {
    TempFolder folder;
    SeedProgress(folder.path());
    LockHolder other(folder / "prefs.sqlite");
    LogCapture log;
    {
        KeyValueStore store(folder.path());
        store.SetInt("CURRENT_LEVEL_INDEX", 8);
    }
    // Read after the scope because the loss is only certain once the store closes with the lock
    // still held; the single SetInt makes the count 1.
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("1 changes were not saved"), std::string::npos) << errors[0];
    other.LetGo();
    KeyValueStore again(folder.path());
    EXPECT_EQ(again.GetInt("CURRENT_LEVEL_INDEX"), 7);
}

// ---- files that cannot be read

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A failed ASSERT returns from this function alone, so the caller has to check for failures
// itself. The handle is closed before the last ASSERT so that the early return cannot leave it
// open.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text; the pointer is null when the statement
    // succeeds.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

struct BadFile {
    const char* name;
    // Gets the folder as well as the file, since some cases let a real store create the file
    // before they spoil it.
    std::function<void(const fs::path& folder, const fs::path& file)> make;
};

void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

const BadFile kBadFiles[] = {
    {"garbage bytes",
     [](const fs::path&, const fs::path& file) { WriteFile(file, std::string(8192, '\x5a')); }},
    {"a short text file", [](const fs::path&, const fs::path& file) { WriteFile(file, "level=3\n"); }},
    {"a folder in its place",
     [](const fs::path&, const fs::path& file) {
         // Given a file inside so that the folder is not empty: it can be renamed, but a plain
         // remove would fail.
         fs::create_directory(file);
         WriteFile(file / "inside.txt", "x");
     }},
    {"an unrelated database",
     [](const fs::path&, const fs::path& file) {
         RunSql(file, "CREATE TABLE scores(name TEXT, points INTEGER);");
     }},
    {"our marks with other columns",
     [](const fs::path&, const fs::path& file) {
         RunSql(file,
                "CREATE TABLE prefs(name TEXT, v INTEGER); CREATE TABLE sdk_events(id INTEGER PRIMARY KEY, "
                "time, kind,"
                " level); PRAGMA application_id = 1280527190; PRAGMA user_version = 1;");
     }},
    {"our tables with a trigger added",
     [](const fs::path& folder, const fs::path& file) {
         { KeyValueStore store(folder); }
         // The store is created and closed first, because a trigger can only be added to a table
         // that exists.
         RunSql(file, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM sdk_events; END;");
     }},
    {"a newer store version",
     [](const fs::path& folder, const fs::path& file) {
         { KeyValueStore store(folder); }
         RunSql(file, "PRAGMA user_version = 2;");
     }},
    {"a damaged page",
     [](const fs::path& folder, const fs::path& file) {
         {
             KeyValueStore store(folder);
             // 400 values of 100 bytes are at least 40000 bytes, well over the three blocks of
             // 4096 that the size check asks for.
             for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites bytes 4096 to 8191 and leaves the first 4096 alone, so the file still starts
         // with a valid SQLite header and the damage lies further in.
         bytes.replace(4096, 4096, std::string(4096, '\xff'));
         WriteFile(file, bytes);
     }},
};

class KeyValueStoreRecovery : public ::testing::TestWithParam<BadFile> {};

TEST_P(KeyValueStoreRecovery, AnUnreadableFileIsMovedAsideWithAWarningAndAFreshStoreStarts) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    const fs::path aside = folder / "prefs.sqlite.corrupt-1";
    GetParam().make(folder.path(), file);
    // An ASSERT that fails inside make ends only that function, so this stops the test before it
    // runs on a half-made file.
    ASSERT_FALSE(HasFailure());
    const bool wasRegularFile = fs::is_regular_file(file);
    // A folder has no bytes to compare, so for that case only the existence of the moved entry is
    // checked.
    const std::string original = wasRegularFile ? ReadFile(file) : "";

    {
        LogCapture log;
        KeyValueStore store(folder.path());
        std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The trailing space matters: the original path is also the start of the aside path, so
        // without it the new name alone would satisfy this check.
        EXPECT_NE(warnings[0].find(file.string() + " "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_TRUE(store.IsPersistent());
        // "key0" is written by the damaged page case; its absence shows that the new store starts
        // empty instead of keeping some of the old values.
        EXPECT_FALSE(store.HasKey("key0"));
        store.SetInt("CURRENT_LEVEL_INDEX", 4);
    }

    ASSERT_TRUE(fs::exists(aside));
    if (wasRegularFile) {
        EXPECT_EQ(ReadFile(aside), original);
    }
    LogCapture log;
    KeyValueStore reopened(folder.path());
    // The replacement file opens silently the second time, so recovery happens once and not at
    // every start.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reopened.GetInt("CURRENT_LEVEL_INDEX"), 4);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, KeyValueStoreRecovery, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(KeyValueStoreOpening, EachBadFileGetsItsOwnAsideName) {
    TempFolder folder;
    for (int n = 1; n <= 3; ++n) {
        // From the second round on this overwrites the good file that the previous store left
        // behind. With corrupt-1 taken, "bad 2" must go to corrupt-2 and leave "bad 1" as it was.
        WriteFile(folder / "prefs.sqlite", "bad " + std::to_string(n));
        LogCapture log;
        KeyValueStore store(folder.path());
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(ReadFile(folder / ("prefs.sqlite.corrupt-" + std::to_string(n))),
                  "bad " + std::to_string(n));
}

TEST(KeyValueStoreOpening, AnEmptyFileIsANewStoreNotADamagedOne) {
    TempFolder folder;
    // SQLite treats a file of zero bytes as an empty database, so it must not be moved aside.
    WriteFile(folder / "prefs.sqlite", "");
    LogCapture log;
    {
        KeyValueStore store(folder.path());
        store.SetFloat("volume", 0.25f);
    }
    KeyValueStore store(folder.path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_FALSE(fs::exists(folder / "prefs.sqlite.corrupt-1"));
}

TEST(KeyValueStoreOpening, AFolderThatDoesNotExistGivesAStoreInMemoryAndAnError) {
    TempFolder folder;
    const fs::path missing = folder / "missing";
    LogCapture log;
    KeyValueStore store(missing);
    EXPECT_FALSE(store.IsPersistent());
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((missing / "prefs.sqlite").string()), std::string::npos) << errors[0];
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
    // The error is given at opening only; setting a value in the memory store does not repeat it.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(fs::exists(missing));
}

// ---- a writer killed at any moment

// In the child: counts up from the stored value, reporting each value whose SetInt has returned.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, int reportFd) {
    // The forked child shares the parent's terminal, so its log lines would mix with the test
    // output.
    engine::Log::SetTerminalEnabled(false);
    KeyValueStore store(folder);
    // _exit skips the exit handlers and stream buffers copied from the parent by fork. The codes 3
    // and 2 tell a store that did not persist from a failed report.
    if (!store.IsPersistent()) _exit(3);
    // Goes on from the stored value, so the numbers keep rising by one across rounds and the
    // parent can compare them.
    for (int i = store.GetInt("k", 0) + 1;; ++i) {
        store.SetInt("k", i);
        // The length runs from 0 to 4999 and starts over, so kills land in writes of different
        // sizes. It comes before the report, which therefore follows both writes.
        store.SetString("text", std::string(static_cast<std::size_t>(i % 5000), 'x'));
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
    }
}

// False means the end of the pipe, an error or a short read, and value must then not be used. A
// read interrupted by a signal is tried again.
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
    // The seed differs on each run, so it is added to failure messages to let the same random
    // choices be repeated.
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
        // The parent must drop its copy of the write end, or the pipe would never end after the
        // child dies and the draining loop below would wait forever.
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
        // Waiting before draining makes sure that no more reports can arrive; those still in the
        // pipe count as acknowledged.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        while (ReadReport(fds[0], value)) lastAcknowledged = value;
        close(fds[0]);
        // A child that ended on its own would make the round meaningless, since no write was cut
        // short by the kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status << " after " << reports << " reports";
        ASSERT_EQ(reports, reportsBeforeKill);

        LogCapture log;
        KeyValueStore store(folder.path());
        // Reopening after a kill must look like a normal start: leftovers of an unfinished write
        // are no reason to call the file damaged.
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        int stored = store.GetInt("k", -1);
        // The write in flight at the kill may or may not have been committed.
        EXPECT_GE(stored, lastAcknowledged);
        // If 12 was the last report, 13 may be stored already, but 14 cannot be, because the child
        // reports 13 before it sets 14.
        EXPECT_LE(stored, lastAcknowledged + 1);
        // The next child counts on from what was really stored, so an unreported but committed
        // value becomes the new lower limit.
        lastAcknowledged = stored;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite.corrupt-1"));
}

}  // namespace
