#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using storage_test::TempFolder;

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& file)> make;
};

void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

const BadFile kBadFiles[] = {
    {"garbage bytes",
     [](const fs::path&, const fs::path& file) { WriteFile(file, std::string(8192, '\x5a')); }},
    {"a short text file", [](const fs::path&, const fs::path& file) { WriteFile(file, "level=3\n"); }},
    {"a folder in its place",
     [](const fs::path&, const fs::path& file) {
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
             for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3u * 4096u);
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
    ASSERT_FALSE(HasFailure());
    const bool wasRegularFile = fs::is_regular_file(file);
    const std::string original = wasRegularFile ? ReadFile(file) : "";

    {
        LogCapture log;
        KeyValueStore store(folder.path());
        std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string() + " "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("key0"));
        store.SetInt("CURRENT_LEVEL_INDEX", 4);
    }

    ASSERT_TRUE(fs::exists(aside));
    if (wasRegularFile) {
        EXPECT_EQ(ReadFile(aside), original);
    }
    LogCapture log;
    KeyValueStore reopened(folder.path());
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
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
