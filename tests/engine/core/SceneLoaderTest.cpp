/*
 * Feeds broken data files to the scene loader and checks the error it reports. Each case writes
 * its files into a fresh scratch asset folder, starts an Application on that folder and tries to
 * load scenes/s.json. The load must return false and leave a message of the form "file: JSON path:
 * message" in lastLoadError. One table breaks scenes and the files they refer to, the other breaks
 * layers.json beside a valid scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

// Repeats open and close depth times around inner: "[", "1", "]" with depth 2 gives [[1]].
// Building the text in loops lets a case nest thousands of levels without holding them in the
// source.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The argument is pasted between the list brackets, so it may hold several objects separated by
// commas, as the case with objects A and B does.
std::string SceneWith(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

// The component lands at objects[0].components[0], which is why so many expected paths begin that
// way.
std::string SceneWithComponent(const std::string& component) {
    return SceneWith(R"({"name": "A", "components": [)" + component + "]}");
}

// A bad data file, the scene that reads it, and the one error line it must give.
struct BadData {
    const char* name;
    std::map<std::string, std::string> files;  // under the asset folder; the scene is scenes/s.json
    std::string error;                         // "file: JSON path: message" (a prefix of the line)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadData. Without it a failure would print the parameter as raw bytes instead of the case name.
void PrintTo(const BadData& bad, std::ostream* os) { *os << bad.name; }

// Left without its closing brace on purpose: each profile case appends one more field and the
// brace, as in , "baseHP": 0}. It must stay above kBadData, which reads it during static
// initialization in order of definition.
const std::string kProfile = R"({"type": "CombatProfile", "unitTitle": "Test")";

// The numbers are picked to fail at different stages. 1e400 doesn't fit a double at all, 1e39 fits
// a double but exceeds the largest float of about 3.4e38, and 3000000000 fits a double but not a
// 32-bit int. Values such as 1000000000 fit an int and are refused by the field's own range. A
// path names the file that holds the fault, so a bad profile is reported under profiles/p.json and
// not under the scene that refers to it. Template cycles list the chain of files up to the
// repeated one.
const BadData kBadData[] = {
    {"a number beyond the double range",
     {{"scenes/s.json", SceneWith(R"({"name": "A", "position": [0, 1e400, 0]})")}},
     "scenes/s.json: objects[0].position[1]: a number outside the range of a double"},
    {"a number beyond the double range in a list of objects",
     {{"scenes/s.json", SceneWith(R"({"name": "A"}, {"name": "B", "position": [1e999, 0, 0]})")}},
     "scenes/s.json: objects[1].position[0]: a number outside the range of a double"},
    {"children nested tens of thousands deep",
     {{"scenes/s.json",
       SceneWith(Nested(R"({"name": "A", "children": [)", R"({"name": "B"})", "]}", 30000))}},
     "scenes/s.json: objects[0].children[0]"},
    {"lists nested deeper than the loader goes",
     {{"scenes/s.json",
       SceneWithComponent(R"({"type": "Text", "text": )" + Nested("[", "1", "]", 200) + "}")}},
     "scenes/s.json: objects[0].components[0].text"},
    {"a template that holds itself",
     {{"templates/a.json", R"({"name": "A", "children": [{"template": "templates/a.json"}]})"},
      {"scenes/s.json", SceneWith(R"({"template": "templates/a.json"})")}},
     "templates/a.json: children[0].template: template cycle: templates/a.json -> templates/a.json"},
    {"a template that holds itself through another",
     {{"templates/a.json", R"({"name": "A", "children": [{"template": "templates/b.json"}]})"},
      {"templates/b.json",
       R"({"name": "B", "children": [{"name": "C", "children": [{"template": "templates/a.json"}]}]})"},
      {"scenes/s.json", SceneWith(R"({"template": "templates/a.json"})")}},
     "templates/b.json: children[0].children[0].template: template cycle: templates/a.json -> "
     "templates/b.json -> "
     "templates/a.json"},
    {"a stat profile with no health",
     {{"profiles/p.json", kProfile + R"(, "baseHP": 0})"},
      {"scenes/s.json",
       SceneWithComponent(R"({"type": "UnitController", "combatProfile": "profiles/p.json"})")}},
     "profiles/p.json: baseHP: must be above 0 and at most 1000000, found 0"},
    {"a stat profile with negative health",
     {{"profiles/p.json", kProfile + R"(, "baseHP": -40})"},
      {"scenes/s.json",
       SceneWithComponent(R"({"type": "UnitController", "combatProfile": "profiles/p.json"})")}},
     "profiles/p.json: baseHP: must be above 0 and at most 1000000, found -40"},
    {"a stat profile whose health becomes infinite as a float",
     {{"profiles/p.json", kProfile + R"(, "baseHP": 1e39})"},
      {"scenes/s.json",
       SceneWithComponent(R"({"type": "UnitController", "combatProfile": "profiles/p.json"})")}},
     "profiles/p.json: baseHP: a number outside the range of a 32-bit float"},
    {"a hero number outside the int range",
     {{"profiles/p.json", kProfile + R"(, "heroID": 1e12})"},
      {"scenes/s.json",
       SceneWithComponent(R"({"type": "UnitController", "combatProfile": "profiles/p.json"})")}},
     "profiles/p.json: heroID: expected a whole number from -2147483648 to 2147483647, found 1000000000000"},
    {"a whole-number field beyond the int range",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "Text", "fontSize": 3000000000})")}},
     "scenes/s.json: objects[0].components[0].fontSize: expected a whole number from -2147483648 to "
     "2147483647"},
    {"a whole-number field far below the int range",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "PooledItem", "useCount": -1e300})")}},
     "scenes/s.json: objects[0].components[0].useCount: expected a whole number from -2147483648 to "
     "2147483647"},
    {"a layer mask beyond 32 bits",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "NavMeshSurface", "layerMask": 1e20})")}},
     "scenes/s.json: objects[0].components[0].layerMask: expected a whole number from -2147483648 to "
     "4294967295"},
    {"a wave of a billion minions",
     {{"scenes/s.json",
       SceneWithComponent(
           R"({"type": "TutorialController", "bluWaves": [{"x": 1, "y": 0}, {"x": 1e9, "y": 0}]})")}},
     "scenes/s.json: objects[0].components[0].bluWaves[1].x: must be from 0 to 200, found 1000000000"},
    {"a billion minions per wave",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "GameController", "spawnPerWave": 1000000000})")}},
     "scenes/s.json: objects[0].components[0].spawnPerWave: must be from 0 to 200, found 1000000000"},
    {"waves that never wait",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "GameController", "spawnInterval": 0})")}},
     "scenes/s.json: objects[0].components[0].spawnInterval: must be above 0 and at most 86400, found 0"},
    {"a match-up with a crowd of heroes",
     {{"matchups/m.json", R"({"type": "MatchUp", "spawndata": {"blues": [0,0,0,0,0,0,0,0,0], "reds": []}})"},
      {"scenes/s.json",
       SceneWithComponent(R"({"type": "GameController", "matchUps": ["matchups/m.json"]})")}},
     "matchups/m.json: spawndata.blues: needs from 0 to 8 entries, found 9"},
    {"an upgrade limit beyond the int range",
     {{"profiles/u.json",
       R"({"type": "UpgradeProfile", "allUpgrades": [{"type": "Damage", "upgradelimit": 1e12}]})"},
      {"scenes/s.json",
       SceneWithComponent(R"({"type": "GameController", "upgradeProfile": "profiles/u.json"})")}},
     "profiles/u.json: allUpgrades[0].upgradelimit: expected a whole number from -2147483648 to 2147483647"},
    {"a forced level past the level range",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "LevelMan", "forceLevelNumber": 2147483647})")}},
     "scenes/s.json: objects[0].components[0].forceLevelNumber: must be from 0 to 1000000, found 2147483647"},
    {"a particle burst of a billion",
     {{"scenes/s.json", SceneWithComponent(R"({"type": "ParticleSystem", "burstCount": 1000000000})")}},
     "scenes/s.json: objects[0].components[0].burstCount: must be from 0 to 100000, found 1000000000"},
    {"a truncated file",
     {{"scenes/s.json", R"({"objects": [{"name": )"}},
     "scenes/s.json: $: not valid JSON"},
    {"a folder where the scene should be",
     {{"scenes/s.json/inside.json", "{}"}},
     "scenes/s.json: $: \"scenes/s.json\" is a folder"},
};

class BadDataFiles : public ::testing::TestWithParam<BadData> {};

// Takes one entry of kBadData per run, with its own folder, log capture and Application, so no
// state carries over between cases.
TEST_P(BadDataFiles, EachGivesOneErrorNamingTheFileAndTheJsonPath) {
    storage_test::TempFolder assets;
    for (const auto& [path, text] : GetParam().files) {
        // Parent folders are made from the path itself. For scenes/s.json/inside.json this turns
        // scenes/s.json into a folder, which is just what that case needs.
        fs::create_directories((assets.path() / path).parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(assets.path() / path) << text;
    }
    // Created before the Application, so errors logged while it starts up would be counted too.
    LogCapture log;
    engine::ApplicationOptions o;
    o.assetDir = assets.path().string();
    // Keeps the application's data inside the scratch folder as well.
    o.dataDir = (assets.path() / "data").string();
    engine::Application app(o);
    EXPECT_FALSE(engine::SceneManager::LoadSceneFileNow("scenes/s.json"));
    const std::string& error = app.assets().lastLoadError;
    // rfind with position 0 can match at the start alone, so this is a prefix test. The table can
    // thus leave out the tail of a message, such as the parser's own detail after "not valid
    // JSON".
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
    // Guards against paths that grow with the input. Spelling out 30000 levels of ".children[0]"
    // would take 360000 characters.
    EXPECT_LT(error.size(), 400u) << error;
    // Comparing the whole list demands exactly one error line, equal to lastLoadError, so a failed
    // load may not log follow-up errors.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{error});
}

// The generator turns case names into test names, which GoogleTest requires to be unique. Two
// names that differ just in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Cases, BadDataFiles, ::testing::ValuesIn(kBadData),
                         [](const ::testing::TestParamInfo<BadData>& info) {
                             std::string name;
                             // Characters that aren't letters or digits become underscores, so "a
                             // truncated file" gives a_truncated_file. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(LayersFile, ABrokenLayersFileFailsEverySceneLoadWithItsError) {
    // Pairs of layers.json text and the expected start of the error. In ignore[0][1] the first
    // index is the pair and the second the name within it, here "Nowhere".
    const std::pair<std::string, std::string> cases[] = {
        {R"({"layers": ["Default", 3]})", "layers.json: layers[1]: expected text"},
        {R"({"layers": ["Default"], "ignore": {"a": 1}})", "layers.json: ignore: expected a list of pairs"},
        {R"({"layers": ["Default"], "ignore": "Default"})", "layers.json: ignore: expected a list of pairs"},
        {R"({"layers": ["Default"], "ignore": [["Default", "Nowhere"]]})",
         "layers.json: ignore[0][1]: unknown layer \"Nowhere\""},
        {R"({"layers": ["Default", "Red", "Red"]})", "layers.json: layers[2]: layer \"Red\" is named twice"},
        {R"({"layers": [1e400]})", "layers.json: layers[0]: a number outside the range of a double"},
        {R"({"layers": )", "layers.json: $: not valid JSON"},
        {R"([1, 2])", "layers.json: $: expected an object"},
    };
    // The folder, capture and Application are rebuilt for each text, since a broken layers file
    // must be met by a newly started application.
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        storage_test::TempFolder assets;
        std::ofstream(assets / "layers.json") << text;
        fs::create_directories(assets / "scenes");
        // This scene has nothing wrong with it, so a failed load can come from layers.json alone.
        std::ofstream(assets / "scenes" / "s.json") << R"({"objects": [{"name": "A"}]})";
        LogCapture log;
        engine::ApplicationOptions o;
        o.assetDir = assets.path().string();
        engine::Application app(o);
        EXPECT_FALSE(engine::SceneManager::LoadSceneFileNow("scenes/s.json"));
        EXPECT_EQ(app.assets().lastLoadError.rfind(expected, 0), 0u) << app.assets().lastLoadError;
        // Looser than the check in BadDataFiles: at least one error line must be logged, but the
        // number isn't fixed.
        EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
    }
}

}  // namespace
