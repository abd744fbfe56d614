/*
 * Drives a manager whose balances are keyed by an enum and compares what it returns with what it
 * leaves in PlayerPrefs. EnsureInit offers a starting amount, the first use of a currency settles
 * it against the store, and ChangeBy then either moves the balance and runs the listeners or
 * refuses and leaves both alone. The stored text is the link between two managers: a second one
 * made after a restart takes its balances from there. Refusals for lack of funds are silent, while
 * changes that are no usable number are logged.
 */
#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/economy/CurrencyManager.h"
#include "zelk/gameplay/economy/CurrencyType.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::CurrencyManager;
using ZELK::CurrencyType;

namespace {
enum class Gems { Red = 0, Blue = 1 };
}  // namespace
// The text given here ends up in the storage keys and log messages, so Gems::Red is stored under
// "BALANCE_Gems_Red". Renaming an entry would make its saved balance unreachable.
ENGINE_ENUM(Gems, {"Red", Gems::Red}, {"Blue", Gems::Blue});

namespace {
class CurrencyBook : public EngineTest {};
}  // namespace

TEST_F(CurrencyBook, EachBalanceLivesUnderItsTypeAndValueName) {
    CurrencyManager<Gems> book;
    book.EnsureInit(Gems::Red, 12.5);
    EXPECT_FALSE(PlayerPrefs::HasKey("BALANCE_Gems_Red")) << "the store is read on first use";
    EXPECT_EQ(book.GetBalance(Gems::Red), 12.5);
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_Gems_Red"), "12.5");
    EXPECT_EQ(book.naturals.at(Gems::Red)->hardDataID, "BALANCE_Gems_Red");
    EXPECT_EQ(book.naturals.at(Gems::Red)->idText, "Red");
    CurrencyManager<CurrencyType> coins;
    // ENERGY was never given a starting amount, so it reads as 0, and the read alone is enough to
    // create its key in the store.
    EXPECT_EQ(coins.GetBalance(CurrencyType::ENERGY), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("BALANCE_CurrencyType_ENERGY"));
}

TEST_F(CurrencyBook, ALaterInitialValueNeverChangesAnExistingCurrency) {
    CurrencyManager<Gems> book;
    book.EnsureInit(Gems::Red, 10);
    // Nothing has read the balance between the two calls, yet the first value still holds: the 10
    // waits in the manager and the 99 is dropped.
    book.EnsureInit(Gems::Red, 99);
    EXPECT_EQ(book.GetBalance(Gems::Red), 10);
    EXPECT_TRUE(book.ChangeBy(Gems::Blue, 10)) << "a currency never initialised starts at 0";
    EXPECT_EQ(book.GetBalance(Gems::Blue), 10);
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_Gems_Blue"), "10");
}

TEST_F(CurrencyBook, DecreasesBeyondTheBalanceAreRefusedWithoutRunningListeners) {
    CurrencyManager<Gems> book;
    book.EnsureInit(Gems::Red, 30);
    int runs = 0;
    book.AddListner_BalanceChanged(Gems::Red, [&] { ++runs; });
    // 30 - 30.5 would leave -0.5, so the whole change is refused instead of being cut down to what
    // is there.
    EXPECT_FALSE(book.ChangeBy(Gems::Red, -30.5));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(book.GetBalance(Gems::Red), 30);
    EXPECT_TRUE(book.ChangeBy(Gems::Red, -30)) << "a decrease to exactly 0 is valid";
    EXPECT_EQ(book.GetBalance(Gems::Red), 0);
    EXPECT_TRUE(book.ChangeBy(Gems::Red, 0)) << "a change of 0 is accepted";
    EXPECT_EQ(runs, 2) << "and runs the listeners again";
    EXPECT_TRUE(log.Lines().empty()) << "refusals are silent";
}

TEST_F(CurrencyBook, AListenerAddedBeforeTheCurrencyExistsRunsOnTheFirstChange) {
    CurrencyManager<Gems> book;
    std::vector<double> seen;
    // The callback reads the balance back from inside the notification, so the recorded 5 also
    // proves that the new balance is in place before listeners run. The EnsureInit below comes too
    // late: its 50 would have given 55.
    auto token =
        book.AddListner_BalanceChanged(Gems::Blue, [&] { seen.push_back(book.GetBalance(Gems::Blue)); });
    book.EnsureInit(Gems::Blue, 50);
    book.ChangeBy(Gems::Blue, 5);
    EXPECT_THAT(seen, ElementsAre(5)) << "the listener made the currency, at 0";
    // The token identifies the listener to remove. The next change moves the balance to 10 and
    // must leave no second entry in the record.
    book.RemoveListner_BalanceChanged(Gems::Blue, token);
    book.ChangeBy(Gems::Blue, 5);
    EXPECT_THAT(seen, ElementsAre(5));
}

TEST_F(CurrencyBook, ChangesThatAreNoAmountAreRefused) {
    CurrencyManager<Gems> book;
    book.EnsureInit(Gems::Red, 1);
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf})
        EXPECT_FALSE(book.ChangeBy(Gems::Red, bad));
    // 1 + max rounds back to max, because 1 is far smaller than the gap between doubles of that
    // size. The sum is therefore finite and the later comparison with max can be exact.
    EXPECT_TRUE(book.ChangeBy(Gems::Red, max));
    EXPECT_FALSE(book.ChangeBy(Gems::Red, max)) << "the balance would become infinite";
    EXPECT_EQ(book.GetBalance(Gems::Red), max);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("Currency Red: a change of nan is not an amount; the balance stays",
                            "Currency Red: a change of inf is not an amount; the balance stays",
                            "Currency Red: a change of -inf is not an amount; the balance stays",
                            "Currency Red: a change of 1.7976931348623157e+308 would make the balance "
                            "infinite; the balance stays"));
}

TEST_F(CurrencyBook, BalancesSurviveARestartAndADamagedOneStartsAgain) {
    {
        // The inner scope destroys this manager before the restart, so the one made afterwards can
        // know the balances from the store alone.
        CurrencyManager<Gems> book;
        book.EnsureInit(Gems::Red, 5);
        book.ChangeBy(Gems::Red, 0.1);
        book.ChangeBy(Gems::Red, 0.2);
    }
    // This goes past the manager straight into the store. -4 reads as a number but lies below 0,
    // which tests the range check and not just the parsing.
    PlayerPrefs::SetString("BALANCE_Gems_Blue", "-4");
    Restart();
    CurrencyManager<Gems> book;
    book.EnsureInit(Gems::Red, 5);
    book.EnsureInit(Gems::Blue, 7);
    // The sum is written in the order the changes were made, since adding doubles in another order
    // can round differently. The EnsureInit with 5 after the restart must not win over the stored
    // value.
    EXPECT_EQ(book.GetBalance(Gems::Red), 5 + 0.1 + 0.2) << "stored without any rounding";
    EXPECT_EQ(book.GetBalance(Gems::Blue), 7);
    EXPECT_THAT(
        log.Texts(LogLevel::Error),
        ElementsAre("Currency \"BALANCE_Gems_Blue\": the stored balance -4 is not an amount of at least 0; "
                    "it starts again from 7"));
    // Starting again also overwrites the damaged text, so the next run finds a valid 7.
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_Gems_Blue"), "7");
}
