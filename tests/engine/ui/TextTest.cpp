/*
 * Checks what Text::Draw emits by looking at the vertices it leaves in a Canvas2D instead of at
 * rendered pixels. A label is placed on a canvas, its fields are changed, and it is drawn into a
 * fresh Canvas2D, so the count and colours belong to that one draw. Widths are compared through
 * MeasureText without any label.
 */
#include <gmock/gmock.h>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTest.h"

namespace engine {
namespace {

class TextLooks : public UiTest {
protected:
    Text* Label(const std::string& s) {
        Text* t = MakeBox("Label", *MakeCanvas("UI"), {0, 0}, {800, 100})->gameObject().AddComponent<Text>();
        t->text = s;
        t->fontSize = 40;
        return t;
    }
    static int Glyphs(const Text& t) {
        Canvas2D canvas(1080, 1920);
        t.Draw(canvas);
        // Each glyph is a quad of four vertices, so "Victory" gives 28 vertices and a count of 7.
        return static_cast<int>(canvas.vertices().size() / 4);
    }
};

TEST_F(TextLooks, AnOutlineDrawsEightCopiesAroundTheText) {
    Text* t = Label("Victory");
    int plain = Glyphs(*t);
    ASSERT_EQ(plain, 7);
    t->outlineColor = Color(0, 0, 0, 1);
    t->outlineWidth = 3;
    // The text itself plus eight shifted copies makes nine: 9 * 7 = 63 glyphs.
    EXPECT_EQ(Glyphs(*t), 9 * plain);
    Canvas2D canvas(1080, 1920);
    t->Draw(canvas);
    EXPECT_FLOAT_EQ(canvas.vertices().front().color.r, 0.0f) << "the rim goes under the text";
    EXPECT_FLOAT_EQ(canvas.vertices().back().color.r, 1.0f);
}

TEST_F(TextLooks, HiddenCharactersStayHiddenInTheOutline) {
    Text* t = Label("Ab<color=#00000000>cd</color>");
    t->outlineColor = Color(0, 0, 0, 1);
    t->outlineWidth = 2;
    // Only "Ab" counts, 2 glyphs in 9 copies = 18; an outline around the transparent "cd" would
    // raise it to 36.
    EXPECT_EQ(Glyphs(*t), 9 * 2);
}

TEST_F(TextLooks, EachDrawShowsTheTextAndColourAsTheyAreNow) {
    Text* t = Label("Victory");
    ASSERT_EQ(Glyphs(*t), 7);
    t->text = "Win";
    EXPECT_EQ(Glyphs(*t), 3);
    t->color = Color(0, 1, 0, 1);
    Canvas2D canvas(1080, 1920);
    t->Draw(canvas);
    EXPECT_FLOAT_EQ(canvas.vertices().front().color.r, 0.0f);
    EXPECT_FLOAT_EQ(canvas.vertices().front().color.g, 1.0f);
    t->text = "<color=#00000000>Wi</color>n";
    EXPECT_EQ(Glyphs(*t), 1) << "tags read";
    t->richText = false;
    // With tags off, the markup is drawn too: 17 characters for the opening tag, 2 for "Wi", 8 for
    // the closing tag and 1 for "n".
    EXPECT_EQ(Glyphs(*t), 28) << "tags shown as they are";
}

TEST_F(TextLooks, BoldTextIsWiderThanRegular) {
    TextStyle regular;
    regular.fontSize = 40;
    TextStyle bold = regular;
    bold.bold = true;
    EXPECT_GT(Canvas2D::MeasureText("Choose your hero", bold).x,
              Canvas2D::MeasureText("Choose your hero", regular).x);
}

}  // namespace
}  // namespace engine
