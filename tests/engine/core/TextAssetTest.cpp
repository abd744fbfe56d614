/*
 * Loads text assets directly and through scene fields, and checks the errors for bad references.
 * TableHolder exposes an asset reference and a character to the loader, and LoadHolder wraps the
 * given fields in a one-object scene, so the tests vary just the field text.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "support/AssetFolder.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A component that names a text asset and a character, as table readers do.
class TableHolder : public Component {
public:
    AssetRef<TextAsset> table;
    // One UTF-16 unit, so a character that needs a surrogate pair can't be stored.
    char16_t mark = u',';
    template <class V>
    void Fields(V& v) {
        v("table", table);
        v("mark", mark);
    }
};
}  // namespace
ENGINE_COMPONENT(TableHolder);

namespace {
class TextAssets : public EngineTest {
protected:
    ApplicationOptions Options() override {
        // The folder also serves the case that names "tables" itself, where a folder is given in
        // place of a file.
        fs::create_directories(assets.path() / "tables");
        return assets.Options();
    }
    void Write(const std::string& path, const std::string& bytes) { assets.Write(path, bytes); }
    // Loads a scene of one TableHolder with the given fields; the error line, or empty.
    std::string LoadHolder(const std::string& fields) {
        // The fields are pasted after a comma inside the component's braces, so callers pass them
        // without braces or a leading comma.
        if (assets.LoadScene(R"({"objects": [{"name": "H", "components": [{"type": "TableHolder", )" +
                             fields + "}]}]}"))
            return "";
        // Takes the latest line, as earlier failures in the same test stay in the log. It relies
        // on a failed load having logged at least one error.
        return log.Texts(LogLevel::Error).back();
    }
    AssetFolder assets{"lanesiege-text-assets"};
};
}  // namespace

TEST_F(TextAssets, AFileThatIsNotJsonLoadsAsItsBytesOnce) {
    // The zero byte is added as a char, because a literal converted to a string would end there.
    // With the CR LF pair and the byte FF, which is not valid UTF-8, the nine bytes reveal newline
    // conversion, early cut-off or re-encoding.
    const std::string bytes = std::string("a,b\r\nc") + '\0' + "\xFF\n";
    Write("tables/t.csv", bytes);
    TextAsset* t = LoadAsset<TextAsset>("tables/t.csv");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, bytes);
    EXPECT_EQ(t->path, "tables/t.csv");
    EXPECT_EQ(t->name, "t");
    // The second load must return the same object, not a second copy.
    EXPECT_EQ(LoadAsset<TextAsset>("tables/t.csv"), t);
}

TEST_F(TextAssets, SceneFieldsNameTextAssetsAndCharacters) {
    Write("tables/t.csv", "x");
    ASSERT_EQ(LoadHolder(R"("table": "tables/t.csv", "mark": "|")"), "");
    auto* h = SceneManager::GetActiveScene().rootObjects()[0]->GetComponent<TableHolder>();
    EXPECT_EQ(h->table->text, "x");
    EXPECT_EQ(h->mark, u'|');
    // This character takes two bytes in UTF-8 but is the single unit U+00A6, so the length has to
    // be counted in characters.
    ASSERT_EQ(LoadHolder(R"("mark": "¦")"), "");
    // The holder is looked up again because the load replaced the scene that h pointed into.
    EXPECT_EQ(SceneManager::GetActiveScene().rootObjects()[0]->GetComponent<TableHolder>()->mark, u'\u00A6');
    // A number is taken as a character code, and 59 is the semicolon.
    ASSERT_EQ(LoadHolder(R"("mark": 59)"), "");
    EXPECT_EQ(SceneManager::GetActiveScene().rootObjects()[0]->GetComponent<TableHolder>()->mark, u';');
}

TEST_F(TextAssets, BadReferencesNameTheSceneAndTheField) {
    struct Case {
        std::string fields;
        std::string error;
    };
    // The emoji is one character but lies beyond U+FFFF, so it is refused like the two-letter
    // text. 70000 fails for the same reason as a code, being above 65535.
    const Case cases[] = {
        {R"("table": "tables/none.csv")",
         "scene.json: objects[0].components[0].table: cannot open \"tables/none.csv\""},
        {R"("table": "../t.csv")",
         "scene.json: objects[0].components[0].table: asset path \"../t.csv\" must stay inside assets/"},
        {R"("table": "tables")", "scene.json: objects[0].components[0].table: cannot open \"tables\""},
        {R"("mark": "ab")",
         "scene.json: objects[0].components[0].mark: expected exactly one character of the basic plane, "
         "found \"ab\""},
        {R"("mark": "😀")",
         "scene.json: objects[0].components[0].mark: expected exactly one character of the basic plane, "
         "found \"😀\""},
        {R"("mark": 70000)",
         "scene.json: objects[0].components[0].mark: a character code must be 0 to 65535"},
        {R"("mark": true)",
         "scene.json: objects[0].components[0].mark: expected one character, found true/false"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadHolder(c.fields), c.error) << c.fields;
}
