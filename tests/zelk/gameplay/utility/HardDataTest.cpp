#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/utility/HardData.h"
#include "zelk/gameplay/utility/HardDataCleaner.h"

using namespace engine;
using ZELK::DateTime;
using ZELK::HardData;
using ZELK::HardDataCleaner;

namespace {
enum class Mood { Calm = 0, Angry = 3 };

class HardDataStorage : public EngineTest {};
}  // namespace

TEST_F(HardDataStorage, EachTypeIsStoredInItsOwnForm) {
    enum Kind { Int, Float, Text };
    struct Case {
        const char* key;
        std::function<void()> create;
        Kind kind;
        int i;
        float f;
        const char* text;
    };
    const Case cases[] = {
        {"b_true", [] { HardData<bool>("b_true", true); }, Int, 1, 0, ""},
        {"b_false", [] { HardData<bool>("b_false", false); }, Int, 0, 0, ""},
        {"i", [] { HardData<int>("i", -42); }, Int, -42, 0, ""},
        {"f", [] { HardData<float>("f", 2.5f); }, Float, 0, 2.5f, ""},
        {"d", [] { HardData<double>("d", 0.1); }, Text, 0, 0, "0.1"},
        {"l", [] { HardData<long long>("l", -9000000000LL); }, Text, 0, 0, "-9000000000"},
        {"s", [] { HardData<std::string>("s", "hello, world"); }, Text, 0, 0, "hello, world"},
        {"t", [] { HardData<DateTime>("t", DateTime::FromTicks(638000000000000000)); }, Text, 0, 0,
         "638000000000000000"},
    };
    for (const Case& c : cases) {
        c.create();
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key << ": creation writes the initial value";
        switch (c.kind) {
            case Int:
                EXPECT_EQ(PlayerPrefs::GetInt(c.key, 12345), c.i) << c.key;
                break;
            case Float:
                EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 123.0f), c.f) << c.key;
                break;
            case Text:
                EXPECT_EQ(PlayerPrefs::GetString(c.key, "(none)"), c.text) << c.key;
                break;
        }
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(HardDataStorage, ValuesSurviveARestartInEveryDefinedType) {
    {
        HardData<int> level("CURRENT_LEVEL_INDEX", 0);
        EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL_INDEX", -1), 0);
        level = 5;
        HardData<bool>("flag", false) = true;
        HardData<float>("ratio", 0) = 0.375f;
        HardData<double>("balance", 0) = 1234567.891;
        HardData<long long>("since", 0) = 637000000000000123LL;
        HardData<std::string>("name", "") = "Robin";
        HardData<DateTime>("when", DateTime{}) = DateTime::FromTicks(638400000000000001);
    }
    Restart();
    EXPECT_EQ(HardData<int>("CURRENT_LEVEL_INDEX", 0).value(), 5);
    EXPECT_TRUE(HardData<bool>("flag", false).value());
    EXPECT_FLOAT_EQ(HardData<float>("ratio", 0).value(), 0.375f);
    EXPECT_DOUBLE_EQ(HardData<double>("balance", 0).value(), 1234567.891);
    EXPECT_EQ(HardData<long long>("since", 0).value(), 637000000000000123LL);
    EXPECT_EQ(HardData<std::string>("name", "").value(), "Robin");
    EXPECT_EQ(HardData<DateTime>("when", DateTime{}).value().ticks, 638400000000000001);
}

TEST_F(HardDataStorage, ABooleanStoredAsAnyNonZeroIntegerReadsTrue) {
    PlayerPrefs::SetInt("other_writer", 7);
    EXPECT_TRUE(HardData<bool>("other_writer", false).value());
    PlayerPrefs::SetInt("zero", 0);
    EXPECT_FALSE(HardData<bool>("zero", true).value());
}

TEST_F(HardDataStorage, AssignmentWritesThroughAndRaisesTheEventEveryTime) {
    HardData<int> coins("coins", 10);
    std::vector<int> seen;
    coins.onValueUpdated.Add([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty()) << "creation and loading raise nothing";
    coins = 20;
    coins = 20;
    EXPECT_EQ(seen, (std::vector<int>{20, 20}));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
    PlayerPrefs::SetInt("coins", 99);
    EXPECT_EQ(static_cast<int>(coins), 20) << "reads never touch the store";
    EXPECT_EQ(coins.GetKey(), "coins");
}

TEST_F(HardDataStorage, TwoVariablesOnOneKeyWarnAndKeepTheirOwnValues) {
    HardData<int> a("shared", 1);
    HardData<int> b("shared", 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Duplicate keys: shared!"), 1);
    EXPECT_EQ(b.value(), 1) << "b loads what a stored";
    a = 5;
    EXPECT_EQ(b.value(), 1);
    b = 8;
    EXPECT_EQ(a.value(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), 8) << "the last assignment wins in the store";
    EXPECT_EQ(HardData<int>::keyList(), (std::vector<std::string>{"shared", "shared"}));
}

TEST_F(HardDataStorage, AnEnumerationWorksInMemoryOnlyAndSaysSo) {
    {
        HardData<Mood> mood("mood", Mood::Calm);
        EXPECT_EQ(mood.type, HardData<Mood>::SettingTypes::_UNDEFINEDTYPE);
        EXPECT_EQ(log.Count(LogLevel::Error, "Undefined setting type!!!"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "Pref saving not defined for this type"), 1);
        mood = Mood::Angry;
        EXPECT_EQ(mood.value(), Mood::Angry);
        EXPECT_EQ(log.Count(LogLevel::Error, "Pref saving not defined for this type"), 2);
        EXPECT_FALSE(PlayerPrefs::HasKey("mood"));
    }
    PlayerPrefs::SetInt("mood", 3);
    HardData<Mood> again("mood", Mood::Calm);
    EXPECT_EQ(again.value(), Mood::Calm);
    EXPECT_EQ(log.Count(LogLevel::Error, "Pref loading not defined for this type"), 1);
    Restart();
    EXPECT_EQ(HardData<Mood>("mood", Mood::Calm).value(), Mood::Calm) << "starts from the initial value";
}

TEST_F(HardDataStorage, ResetAllHardDataDeletesOnlyThatTypesKeys) {
    HardData<int> level("CURRENT_LEVEL_INDEX", 3);
    HardData<int> unlocked("LAST_UNLOCKED_INDEX", 4);
    HardData<double> balance("BALANCE_Currency_Coin", 50.5);
    HardData<long long> timer("chest_timer", 77);
    HardData<int>::ResetAllHardData();
    EXPECT_FALSE(PlayerPrefs::HasKey("CURRENT_LEVEL_INDEX"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LAST_UNLOCKED_INDEX"));
    EXPECT_TRUE(PlayerPrefs::HasKey("BALANCE_Currency_Coin"));
    EXPECT_TRUE(PlayerPrefs::HasKey("chest_timer"));
    EXPECT_EQ(level.value(), 3) << "live variables keep their cached values";
    EXPECT_EQ(HardData<int>("CURRENT_LEVEL_INDEX", 0).value(), 0)
        << "a later variable starts from its initial value";

    HardData<std::string> name("name", "x");
    HardData<bool> flag("flag", true);
    HardDataCleaner::Clean();
    EXPECT_FALSE(PlayerPrefs::HasKey("BALANCE_Currency_Coin"));
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    EXPECT_FALSE(PlayerPrefs::HasKey("flag"));
    EXPECT_TRUE(PlayerPrefs::HasKey("chest_timer")) << "64-bit integer keys are not cleaned";
}

TEST_F(HardDataStorage, KeyListsBelongToOneRun) {
    HardData<int>("one", 1);
    Restart();
    EXPECT_TRUE(HardData<int>::keyList().empty());
    HardData<int>("one", 1);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Duplicate keys: one!"));
}

TEST_F(HardDataStorage, UnreadableStoredTextKeepsTheInitialValueAndTheEntry) {
    PlayerPrefs::SetString("balance", "lots");
    HardData<double> balance("balance", 10);
    EXPECT_EQ(balance.value(), 10);
    EXPECT_EQ(PlayerPrefs::GetString("balance"), "lots") << "not overwritten at creation";
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "HardData \"balance\": stored text \"lots\" is not a 64-bit float; the initial value is "
                     "used and the entry is kept until the next write"));
    balance = 11;
    EXPECT_EQ(PlayerPrefs::GetString("balance"), "11");
}
