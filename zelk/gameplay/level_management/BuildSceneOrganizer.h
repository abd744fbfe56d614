#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "zelk/gameplay/level_management/ILevelDataContainer.h"
#include "zelk/gameplay/level_management/LevelData.h"
#include "zelk/gameplay/level_management/SequenceMode.h"

namespace engine {
class TextAsset;
}

namespace ZELK {

// A catalogue of level scenes ("Level_{id}"), read from a CSV table or set in the scene. Exists once and
// survives scene loads; a second one in a later scene removes its component. The game does not use it.
//
// A level table has a header line, then one level per line with "|" standing for a comma inside a
// field: column 0 "x" or "X" disables the level, column 2 "x" or "X" makes it a bonus level, column 3
// is the id and column 5 the objective text (columns 1 and 4 are notes). Blank lines are skipped and a
// carriage return ending a line is dropped, so tables saved with CRLF line ends read the same.
class BuildSceneOrganizer : public engine::Component, public ILevelDataContainer {
public:
    static constexpr int NON_LEVEL_COUNT = 2;

    SequenceMode sequenceMode = SequenceMode::CSV;
    std::vector<engine::AssetRef<engine::TextAsset>> csvList;
    bool showData = true;  // display option of an editing tool
    std::vector<LevelData> levels;

    template <class V>
    void Fields(V& v) {
        v("sequenceMode", sequenceMode);
        v("csvList", csvList);
        v("showData", showData);
        v("levels", levels);
    }

    static BuildSceneOrganizer* Instance();
    // File name without extension of the build's scene at index 1, set when the organizer wakes.
    static const std::string& BRIDGE_SCENE_NAME();
    // A CSV read is pending for the organizer's first frames.
    static bool awaitingStart();

    int levelCount() const { return static_cast<int>(levels.size()); }

    void Awake() override;
    void Start() override;

    // LOCAL: drops the disabled levels. CSV: replaces the list by the first table, then drops the
    // disabled levels. A missing table logs "csv not assigned" and a table that cannot be read logs
    // where; either way the list stays as it was.
    void LoadFromCSV();
    // The levels of a table, in row order; false, with an error line naming the line, for a level line
    // of fewer than six fields.
    static bool ReadLevelTable(const engine::TextAsset& table, std::vector<LevelData>& out);

    // PathToID of the active scene's path.
    static int CurrentSceneID();
    // "…/Level_12.json" gives 12: the path up to its first ".", the number after "Level_". -1, with an
    // error line, for a path that holds none.
    static int PathToID(const std::string& path);
    // "Assets/_Scenes/Level_{number}.json".
    static std::string IDtoPath(const std::string& number);
    // The level of a 1-based selection number, wrapping round the list; none when there is no organizer
    // or no level. Valid until the list changes.
    static LevelData* GetLevelData(int selectionNumber);

    void RemoveID(const std::string& id) override;
    void AddElement(const std::string& id) override;
    int FindSerial(const std::string& id) override;

private:
    engine::Routine FirstFrames();
    void DropDisabled();
    static const bool resetRegistered_;
};

}  // namespace ZELK
