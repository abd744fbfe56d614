/*
 * Checks where DataFolder::Resolve puts the data folder: an override first, then XDG_DATA_HOME,
 * then a path under HOME. The tests steer it through environment variables, which ScopedEnv
 * restores, and keep everything inside a temporary folder. Resolve also has to create the folder
 * or throw.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;

// Sets or clears one environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied because a later setenv or unsetenv may invalidate the pointer
        // from getenv. An empty optional records that the variable was not set, so the destructor
        // removes it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderChoice : public ::testing::Test {
protected:
    storage_test::TempFolder temp;
};

TEST_F(DataFolderChoice, ChoosesTheFolderByOverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string overrideFolder;
        fs::path expected;
    };
    const Case cases[] = {
        {"override wins", (temp / "xdg").string(), (temp / "custom" / "data").string(),
         temp / "custom" / "data"},
        {"xdg data home", (temp / "xdg").string(), "", temp / "xdg" / "lanesiege"},
        {"no xdg: home", std::nullopt, "", temp / "home" / ".local" / "share" / "lanesiege"},
        {"empty xdg: home", "", "", temp / "home" / ".local" / "share" / "lanesiege"},
        {"relative xdg is ignored", "relative/xdg", "", temp / "home" / ".local" / "share" / "lanesiege"},
    };
    // Set for the whole loop, so the fallback cases create their folders in the temporary home and
    // not in the user's.
    ScopedEnv home("HOME", (temp / "home").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        fs::path folder = DataFolder::Resolve(c.overrideFolder);
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

TEST_F(DataFolderChoice, ARelativeOverrideBecomesAbsolute) {
    fs::path previous = fs::current_path();
    fs::current_path(temp.path());
    fs::path folder = DataFolder::Resolve("saves/./one");
    // The working directory belongs to the whole process, so it is put back before the checks. The
    // expected path also shows that the "./" is dropped.
    fs::current_path(previous);
    EXPECT_EQ(folder, temp / "saves" / "one");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DataFolderChoice, AFileInTheWayIsAnErrorNamingTheFolder) {
    std::ofstream(temp / "taken") << "x";
    try {
        DataFolder::Resolve(temp / "taken");
        // Reached only if Resolve returns without throwing; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((temp / "taken").string()), std::string::npos) << e.what();
    }
}

}  // namespace
