/*
 * Exercises SlotTable's handles through adding, removing and reusing slots. A handle must stop
 * finding its value after removal even when its slot is filled again, and visits follow slot
 * order, not the order of adding.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SlotTable.h"

using engine::SlotTable;
using ::testing::ElementsAre;

using Names = SlotTable<std::string>;

TEST(SlotTables, ARemovedValuesHandleStaysStaleWhenItsSlotIsReusedAndTheNullHandleNeverFindsAnything) {
    Names table;
    EXPECT_EQ(table.Find({}), nullptr);
    const Names::Id old = table.Add("archer");
    ASSERT_TRUE(old);
    ASSERT_TRUE(table.Remove(old));
    const Names::Id fresh = table.Add("knight");

    EXPECT_EQ(fresh.index, old.index) << "the freed slot is reused";
    // The index is equal, so the handles must differ in something besides it. That difference is
    // what makes the old one detectably stale.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(table.Find(old), nullptr);
    EXPECT_FALSE(table.Remove(old)) << "a stale handle removes nothing";
    ASSERT_NE(table.Find(fresh), nullptr);
    EXPECT_EQ(*table.Find(fresh), "knight");
    EXPECT_EQ(table.LiveCount(), 1u);
    EXPECT_EQ(table.Find({}), nullptr) << "slot 0 is never handed out";
}

TEST(SlotTables, LiveValuesAreVisitedInSlotOrderAndTheLastSlotFreedIsTheFirstReused) {
    Names table;
    const Names::Id a = table.Add("a");
    const Names::Id b = table.Add("b");
    const Names::Id c = table.Add("c");
    table.Remove(a);
    table.Remove(c);
    // Slots freed as a, then c are reused as c, then a, so "d" takes c's place and "e" takes a's.
    EXPECT_EQ(table.Add("d").index, c.index);
    EXPECT_EQ(table.Add("e").index, a.index);

    std::vector<std::pair<uint32_t, std::string>> seen;
    table.ForEach([&](Names::Id id, const std::string& value) { seen.emplace_back(id.index, value); });
    // "e" was added last but comes first, because it sits in the lowest slot.
    EXPECT_THAT(seen, ElementsAre(std::pair{a.index, std::string("e")}, std::pair{b.index, std::string("b")},
                                  std::pair{c.index, std::string("d")}));
}
