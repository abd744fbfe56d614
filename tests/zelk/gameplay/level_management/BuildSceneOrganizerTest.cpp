/*
 * Checks the catalogue of levels: how it is filled from a CSV table or a list set in the scene,
 * and how levels are then found by selection number, path or identifier. The mode decides when the
 * list is ready: a local list is trimmed on waking, a table is read some frames later, and until
 * then the organizer reports that it is waiting. Lookups are static and go through the first
 * organizer, so a later one must not replace it. A failed read leaves the list unchanged.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/BuildSceneOrganizer.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::BuildSceneOrganizer;
using ZELK::LevelData;
using ZELK::SequenceMode;

namespace {
std::vector<std::string> Ids(const std::vector<LevelData>& levels) {
    std::vector<std::string> ids;
    for (const LevelData& l : levels) ids.push_back(l.id);
    return ids;
}

class LevelCatalogue : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        // Table names and scenes in these tests are resolved against this fixture folder.
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/levels";
        return o;
    }
    BuildSceneOrganizer* Place(SequenceMode mode, std::vector<std::string> tables,
                               std::vector<LevelData> levels = {}) {
        GameObject* go = GameObject::Create("Organizer");
        // Adding a component to an active object wakes it at once. The object stays inactive until
        // the mode, tables and levels are set, because waking already acts on them.
        go->SetActive(false);
        auto* o = go->AddComponent<BuildSceneOrganizer>();
        o->sequenceMode = mode;
        for (const std::string& t : tables) o->csvList.emplace_back(LoadAsset<TextAsset>(t));
        o->levels = std::move(levels);
        go->SetActive(true);
        return o;
    }
    static LevelData Level(const char* id, bool enabled = true) {
        LevelData l;
        l.id = id;
        l.enabled = enabled;
        return l;
    }
};
}  // namespace

TEST_F(LevelCatalogue, ACsvTableIsReadOnTheThirdFrame) {
    BuildSceneOrganizer* o = Place(SequenceMode::CSV, {"tables/BuildSceneOrganizer.csv"});
    EXPECT_TRUE(BuildSceneOrganizer::awaitingStart());
    EXPECT_EQ(BuildSceneOrganizer::BRIDGE_SCENE_NAME(), "Level_1");
    Frames(3);
    // Three frames have passed and the list is still empty; the fourth fills it.
    EXPECT_EQ(o->levelCount(), 0);
    Frames(1);
    EXPECT_FALSE(BuildSceneOrganizer::awaitingStart());
    ASSERT_THAT(Ids(o->levels), ElementsAre("1", "3", "4"))
        << "the disabled level and the blank line drop out";
    // Positions count the levels that were kept, so entry 1 is the level with identifier 3.
    EXPECT_EQ(o->levels[0].objectiveText, "Reach the castle");
    EXPECT_FALSE(o->levels[0].isBonus);
    EXPECT_TRUE(o->levels[1].isBonus);
    // The comma belongs to the text and does not split the field.
    EXPECT_EQ(o->levels[1].objectiveText, "Win,then win again") << "no carriage return from the CRLF line";
    EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("Loading CSV 0"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(LevelCatalogue, ALocalListDropsItsDisabledLevelsOnWaking) {
    BuildSceneOrganizer* o =
        Place(SequenceMode::LOCAL, {}, {Level("a"), Level("b", false), Level("c", false), Level("d")});
    // No frame has run yet: the trimming is complete once the object is active, and the order of
    // the remaining levels is kept.
    EXPECT_THAT(Ids(o->levels), ElementsAre("a", "d"));
    EXPECT_FALSE(BuildSceneOrganizer::awaitingStart());
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ElementsAre("CSV choice not set, Trimming inactive scenes from list"));
}

TEST_F(LevelCatalogue, AMissingOrBrokenTableLeavesTheListAsItWas) {
    BuildSceneOrganizer* o = Place(SequenceMode::CSV, {}, {Level("keep")});
    Frames(4);
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("csv not assigned"));
    // The table is added after the automatic read has failed, so the test calls the read itself.
    // The message gives the table's name and the position in it.
    o->csvList.emplace_back(LoadAsset<TextAsset>("tables/short_line.csv"));
    log.Clear();
    o->LoadFromCSV();
    // A bad line rejects the whole table, so the earlier list is neither emptied nor partly
    // replaced.
    EXPECT_THAT(Ids(o->levels), ElementsAre("keep"));
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("tables/short_line.csv:3:5: a level line needs 6 fields, this one has 4"));
}

TEST_F(LevelCatalogue, ASecondOrganizerRemovesItsComponentAndTheFirstStaysInCharge) {
    BuildSceneOrganizer* first = Place(SequenceMode::LOCAL, {}, {Level("1")});
    BuildSceneOrganizer* second = Place(SequenceMode::LOCAL, {}, {Level("2")});
    // References are taken before the frame runs, since the component is gone afterwards. They
    // turn false once their target is destroyed, which shows that the component was removed and
    // its object was not.
    Ref<GameObject> secondObject = &second->gameObject();
    Ref<BuildSceneOrganizer> secondRef = second;
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(secondObject) << "its scene object stays";
    EXPECT_EQ(BuildSceneOrganizer::Instance(), first);
    // Both organizers have a level at selection 1; the answer "1" shows that the first one's list
    // is used.
    EXPECT_EQ(BuildSceneOrganizer::GetLevelData(1)->id, "1");
}

TEST_F(LevelCatalogue, SelectionNumbersCountFromOneAndWrapAround) {
    EXPECT_EQ(BuildSceneOrganizer::GetLevelData(1), nullptr) << "no organizer";
    BuildSceneOrganizer* o = Place(SequenceMode::LOCAL, {}, {Level("a"), Level("b"), Level("c")});
    struct Case {
        int selection;
        const char* id;
    };
    // The index is (selection - 1) modulo the count, brought into the range from zero. With three
    // levels, 4 gives 0, 0 gives 2 and -1 gives 1.
    for (Case c : {Case{1, "a"}, Case{3, "c"}, Case{4, "a"}, Case{0, "c"}, Case{-1, "b"}})
        EXPECT_EQ(BuildSceneOrganizer::GetLevelData(c.selection)->id, c.id) << c.selection;
    o->levels.clear();
    // With an empty list there is nothing to wrap around, so the answer is null, as it is without
    // an organizer.
    EXPECT_EQ(BuildSceneOrganizer::GetLevelData(1), nullptr);
}

TEST_F(LevelCatalogue, ScenePathsAndIdentifiersConvertBothWays) {
    EXPECT_EQ(BuildSceneOrganizer::IDtoPath("12"), "Assets/_Scenes/Level_12.json");
    EXPECT_EQ(BuildSceneOrganizer::PathToID(BuildSceneOrganizer::IDtoPath("12")), 12);
    // The folder is ignored; the number after "Level_" in the file name counts.
    EXPECT_EQ(BuildSceneOrganizer::PathToID("scenes/Level_3.json"), 3);
    ASSERT_TRUE(SceneManager::LoadSceneNow(2));
    EXPECT_EQ(BuildSceneOrganizer::CurrentSceneID(), 2);
    // A path without a level number gives -1 and one logged error.
    EXPECT_EQ(BuildSceneOrganizer::PathToID("scenes/splash.json"), -1);
    EXPECT_EQ(BuildSceneOrganizer::PathToID("scenes/Level_x.json"), -1);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("PathToID: \"scenes/splash.json\" names no level (expected …Level_<number>)",
                            "PathToID: \"scenes/Level_x.json\" names no level (expected …Level_<number>)"));
}

TEST_F(LevelCatalogue, AnEditingToolAddsAndRemovesLevelsByIdentifier) {
    BuildSceneOrganizer* o = Place(SequenceMode::LOCAL, {}, {Level("a"), Level("b"), Level("a"), Level("c")});
    o->AddElement("a");
    EXPECT_THAT(Ids(o->levels), ElementsAre("a", "b", "a", "a", "c")) << "after the last level with that id";
    // An identifier that is not in the list adds nothing, as the next expectation confirms.
    o->AddElement("zz");
    o->RemoveID("a");
    EXPECT_THAT(Ids(o->levels), ElementsAre("a", "b", "a", "c")) << "the last one goes";
    o->RemoveID("zz");
    // Serials count from one and name the first match, while adding and removing work on the last
    // match.
    EXPECT_EQ(o->FindSerial("a"), 1);
    EXPECT_EQ(o->FindSerial("c"), 4);
    EXPECT_EQ(o->FindSerial("zz"), -1);
}
