/*
 * Checks the pop, slide and rise-and-fade motions of interface elements. Element() builds an
 * inactive element and sets the time scale to zero, and activating the element starts its motion,
 * so any progress seen must come from real time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UIMotion.h"
#include "support/EngineTest.h"

namespace {

// Elements that move on real time, here with the game paused.
class InterfaceMotion : public EngineTest {
protected:
    UIMotion* Element(UIMotion::Kind kind) {
        auto* go = engine::GameObject::Create("Element");
        // Inactive until the test switches it on, so the kind, duration and rise are set before
        // the motion begins.
        go->SetActive(false);
        rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({10, 20});
        label = go->AddComponent<engine::Text>();
        auto* m = go->AddComponent<UIMotion>();
        m->kind = kind;
        engine::Time::SetTimeScale(0.0f);
        return m;
    }
    engine::RectTransform* rect = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(InterfaceMotion, APopGrowsToItsSizeInAFifthOfASecondWhilePaused) {
    UIMotion* m = Element(UIMotion::Kind::Pop);
    m->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(m->transform().localScale().x, 0.6f);
    // Six frames at 60 a second are 0.1 seconds, half of the pop; seven more make about 0.217,
    // just past its end.
    Frames(6);
    EXPECT_LT(m->transform().localScale().x, 1.0f);
    Frames(7);
    EXPECT_FLOAT_EQ(m->transform().localScale().x, 1.0f);
    m->gameObject().SetActive(false);
    m->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(m->transform().localScale().x, 0.6f) << "it pops again each time it is shown";
}

TEST_F(InterfaceMotion, ASlideEndsOnTheElementsOwnPlace) {
    UIMotion* m = Element(UIMotion::Kind::Slide);
    m->gameObject().SetActive(true);
    // The slide begins 80 units below the element's own place.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 20.0f - 80.0f);
    Frames(13);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 20.0f);
}

TEST_F(InterfaceMotion, AFloatingTextRisesAndFadesOutOverItsDuration) {
    UIMotion* m = Element(UIMotion::Kind::RiseAndFade);
    m->duration = 1.0f;
    m->rise = 1.5f;
    m->gameObject().SetActive(true);
    float start = m->transform().position().y;
    Frames(30);
    // Thirty frames are half of the one second duration: half of 1.5 is 0.75. The tolerance leaves
    // room for one frame, which moves the text 0.025.
    EXPECT_NEAR(m->transform().position().y - start, 0.75f, 0.03f);
    EXPECT_NEAR(label->drawColor().a, 0.5f, 0.03f);
    // Seventy frames run past the duration, so this also shows that the motion stops at its end
    // values.
    Frames(40);
    EXPECT_NEAR(m->transform().position().y - start, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(label->drawColor().a, 0.0f);
}

}  // namespace
