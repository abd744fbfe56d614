#include "zelk/gameplay/level_management/BuildSceneOrganizer.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "zelk/file_io/CSVError.h"
#include "zelk/file_io/CSVReader.h"

namespace ZELK {

namespace {
struct OrganizerState {
    engine::Ref<BuildSceneOrganizer> instance;
    std::string bridgeSceneName;
    bool awaitingStart = false;
};
OrganizerState& State() {
    static OrganizerState s;
    return s;
}

bool IsCross(const std::string& s) { return s == "x" || s == "X"; }

std::string BuildSceneStem(int buildIndex) {
    try {
        return std::filesystem::path(engine::SceneManager::ScenePathByBuildIndex(buildIndex)).stem().string();
    } catch (const engine::LoadError& e) {
        engine::Log::Error(e.what());
        return "";
    }
}
}  // namespace

const bool BuildSceneOrganizer::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { State() = OrganizerState{}; });
    return true;
}();

BuildSceneOrganizer* BuildSceneOrganizer::Instance() { return State().instance.get(); }
const std::string& BuildSceneOrganizer::BRIDGE_SCENE_NAME() { return State().bridgeSceneName; }
bool BuildSceneOrganizer::awaitingStart() { return State().awaitingStart; }

void BuildSceneOrganizer::Awake() {
    if (BuildSceneOrganizer* live = Instance(); live && live != this) {
        // Out of play at once, freed at the end of the frame; its scene object stays.
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    transform().SetParent(nullptr, true);
    State().instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    State().bridgeSceneName = BuildSceneStem(1);
    if (sequenceMode == SequenceMode::LOCAL)
        LoadFromCSV();
    else
        State().awaitingStart = true;
}

void BuildSceneOrganizer::Start() {
    if (Instance() == this) StartRoutine(FirstFrames());
}

engine::Routine BuildSceneOrganizer::FirstFrames() {
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
    if (State().awaitingStart) {
        LoadFromCSV();
        State().awaitingStart = false;
    }
}

void BuildSceneOrganizer::DropDisabled() {
    for (int i = levelCount() - 1; i >= 0; --i)
        if (!levels[static_cast<size_t>(i)].enabled) levels.erase(levels.begin() + i);
}

void BuildSceneOrganizer::LoadFromCSV() {
    if (sequenceMode == SequenceMode::LOCAL) {
        DropDisabled();
        engine::Log::Info("CSV choice not set, Trimming inactive scenes from list");
        return;
    }
    engine::Log::Info("Loading CSV 0");
    const engine::TextAsset* table = csvList.empty() ? nullptr : csvList[0].get();
    if (!table) {
        engine::Log::Error("csv not assigned");
        return;
    }
    std::vector<LevelData> read;
    if (!ReadLevelTable(*table, read)) return;
    levels = std::move(read);
    DropDisabled();
}

bool BuildSceneOrganizer::ReadLevelTable(const engine::TextAsset& table, std::vector<LevelData>& out) {
    const std::string& source = table.path.empty() ? table.name : table.path;
    internal::CSVTable t = internal::SplitForObjects(table.text, source);
    out.clear();
    for (std::size_t j = 1; j < t.rows.size(); ++j) {
        std::vector<std::string>& f = t.rows[j].fields;
        if (!f.empty() && !f.back().empty() && f.back().back() == '\r') f.back().pop_back();
        if (f.size() == 1 && f[0].empty()) continue;
        if (f.size() < 6) {
            engine::Log::Error(
                CSVError(source, t.Line(j), t.Column(j, f.size()),
                         "a level line needs 6 fields, this one has " + std::to_string(f.size()))
                    .what());
            return false;
        }
        LevelData& level = out.emplace_back();
        level.enabled = !IsCross(f[0]);
        level.isBonus = IsCross(f[2]);
        level.id = f[3];
        level.objectiveText = f[5];
    }
    return true;
}

int BuildSceneOrganizer::CurrentSceneID() { return PathToID(engine::SceneManager::GetActiveScene().path); }

int BuildSceneOrganizer::PathToID(const std::string& path) {
    std::string head = path.substr(0, path.find('.'));
    std::size_t at = head.find("Level_");
    int id = -1;
    if (at != std::string::npos) {
        std::string number = head.substr(at + 6);
        number = number.substr(0, number.find("Level_"));
        if (internal::ParseCSVInt(number, id)) return id;
    }
    engine::Log::Error("PathToID: \"" + path + "\" names no level (expected …Level_<number>)");
    return -1;
}

std::string BuildSceneOrganizer::IDtoPath(const std::string& number) {
    return "Assets/_Scenes/Level_" + number + ".json";
}

LevelData* BuildSceneOrganizer::GetLevelData(int selectionNumber) {
    BuildSceneOrganizer* o = Instance();
    if (!o) o = engine::FindObjectOfType<BuildSceneOrganizer>();
    if (!o || o->levels.empty()) return nullptr;
    long long count = o->levelCount();
    long long k = (static_cast<long long>(selectionNumber) - 1) % count;
    if (k < 0) k += count;
    return &o->levels[static_cast<size_t>(k)];
}

void BuildSceneOrganizer::RemoveID(const std::string& id) {
    for (int i = levelCount() - 1; i >= 0; --i)
        if (levels[static_cast<size_t>(i)].id == id) {
            levels.erase(levels.begin() + i);
            return;
        }
}

void BuildSceneOrganizer::AddElement(const std::string& id) {
    for (int i = levelCount() - 1; i >= 0; --i)
        if (levels[static_cast<size_t>(i)].id == id) {
            LevelData added;
            added.id = id;
            levels.insert(levels.begin() + i + 1, std::move(added));
            return;
        }
}

int BuildSceneOrganizer::FindSerial(const std::string& id) {
    for (int i = 0; i < levelCount(); ++i)
        if (levels[static_cast<size_t>(i)].id == id) return i + 1;
    return -1;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::BuildSceneOrganizer);
