#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "zelk/assets/ui/scripts/ToastUI.h"

namespace {

// A toast with its label, at 60 frames a second.
class Toasting : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = engine::GameObject::Create("Toast");
        go->SetActive(false);
        label = engine::GameObject::Create("Label", &go->transform())->AddComponent<engine::Text>();
        label->text = "left over";
        toast = go->AddComponent<ZELK::ToastUI>();
        toast->tmpro = label;
        toast->defaultColor = engine::Color(1, 0.8f, 0.2f, 1);
        go->SetActive(true);
    }
    void Advance(float seconds) {
        float until = engine::Time::time() + seconds;
        while (engine::Time::time() < until - 1e-4f) app->Step();
    }
    bool Shown() const { return label->gameObject().activeSelf(); }

    engine::Text* label = nullptr;
    ZELK::ToastUI* toast = nullptr;
};

TEST_F(Toasting, WakingEmptiesTheLabel) { EXPECT_EQ(label->text, ""); }

TEST_F(Toasting, AThirtyCharacterToastTypesOutInAboutAThirdOfASecondAndHidesThreeSecondsLater) {
    const std::string text = "Sharper Edge is now at level 2";
    ASSERT_EQ(text.size(), 30u);
    ZELK::ToastUI::Load(text);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->color.g, 0.8f) << "the default colour";
    Frames(1);
    EXPECT_EQ(label->text.rfind("Sh", 0), 0u);
    EXPECT_NE(label->text.find("<color=#00000000>"), std::string::npos) << "the rest keeps its place, unseen";
    Advance(0.3f);
    EXPECT_EQ(label->text, text + "<color=#00000000></color>");
    Advance(2.9f);
    EXPECT_TRUE(Shown());
    Advance(0.2f);
    EXPECT_FALSE(Shown());
}

TEST_F(Toasting, TheFirstToastsHideEndsASecondOneToo) {
    ZELK::ToastUI::Load("First", engine::Color(1, 0, 0, 1));
    Advance(1.0f);
    ZELK::ToastUI::Load("Second message that is longer", engine::Color(0, 1, 0, 1));
    EXPECT_EQ(label->color.g, 1.0f);
    Advance(2.1f);
    EXPECT_FALSE(Shown()) << "the first toast's delayed hide";
}

class ToastlessScene : public EngineTest {};

TEST_F(ToastlessScene, AToastAskedForSaysSoInTheLog) {
    ZELK::ToastUI::Load("nobody sees this");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No toast UI created"));
}

}  // namespace
