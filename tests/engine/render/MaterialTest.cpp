/*
 * Tests reading and writing material properties by name, on a material loaded from a data file and
 * on one made in code. Some names reach built-in fields such as the colour, while others are
 * stored as extra values on that material. Cloning must carry both over and leave the original
 * independent.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

using namespace engine;

namespace {
class MaterialProperties : public EngineTest {};
}  // namespace

TEST_F(MaterialProperties, NamedNumbersComeFromTheDataFileAndCanBeSetInCode) {
    Material* board = LoadAsset<Material>("materials/gallery/paint_board.json");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->HasProperty("_Scaling"));
    EXPECT_EQ(board->GetFloat("_Scaling"), 1);
    EXPECT_FALSE(board->HasProperty("_PaintMode"));
    // The clone belongs to the caller through the unique_ptr, unlike the plain pointers from
    // LoadAsset and Create.
    std::unique_ptr<Material> copy = board->Clone();
    copy->SetFloat("_PaintMode", 1);
    copy->SetFloat("_Scaling", 2);
    EXPECT_EQ(copy->GetFloat("_PaintMode"), 1);
    EXPECT_EQ(copy->GetFloat("_Scaling"), 2);
    EXPECT_EQ(board->GetFloat("_Scaling"), 1) << "the copy is its own";
    // Reading an unset number gives 0 rather than an error, so HasProperty is the way to tell
    // unset from zero.
    EXPECT_EQ(board->GetFloat("_Unset"), 0);
}

namespace {

using RenderComponents = EngineTest;

TEST_F(RenderComponents, MaterialPropertiesByName) {
    Material* m = Material::Create();
    // This name writes the color field itself, so both ways of reading must agree.
    m->SetColor("_Color", Color::blue());
    EXPECT_EQ(m->color, Color::blue());
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::black());
    EXPECT_FALSE(m->HasProperty("_Tint"));
    m->SetColor("_Tint", Color::green());
    m->SetFloat("_PaintMode", 1.0f);
    EXPECT_TRUE(m->HasProperty("_Tint"));
    EXPECT_EQ(m->GetColor("_Tint"), Color::green());
    EXPECT_EQ(m->GetFloat("_PaintMode"), 1.0f);
    EXPECT_EQ(m->GetFloat("_Missing"), 0.0f);
    auto copy = m->Clone();
    EXPECT_EQ(copy->GetColor("_Tint"), Color::green());
    EXPECT_EQ(copy->GetFloat("_PaintMode"), 1.0f);
}

}  // namespace
