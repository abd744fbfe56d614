#include <gmock/gmock.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/assets/ui/scripts/HPBarChunked.h"

using namespace engine;
using ZELK::BarTextStyle;
using ZELK::BarUI;

namespace {
class GlidingBar : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        o.frameStep = 0.01;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("XPBar");
        bar = root->AddComponent<BarUI>();
        image = GameObject::Create("Fill", &root->transform())->AddComponent<Image>();
        caption = GameObject::Create("Caption", &root->transform())->AddComponent<Text>();
        bar->barImage = image;
        bar->barText = caption;
        bar->rootObject = root;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillOrigin = 1;
        Frames(1);  // the bar's first frame
    }
    // Steps until game time reaches t (seconds since start).
    void RunTo(float t) {
        while (Time::time() < t - 1e-4f) app->Step();
    }
    GameObject* root = nullptr;
    BarUI* bar = nullptr;
    Image* image = nullptr;
    Text* caption = nullptr;
};
}  // namespace

TEST_F(GlidingBar, FirstFrameMakesTheImageAFilledBarAndActivates) {
    EXPECT_EQ(image->imageType, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_TRUE(bar->IsActivated);
    EXPECT_EQ(bar->barTextObj.get(), &caption->gameObject());
}

TEST_F(GlidingBar, AGlideAcrossTheWholeBarTakesOneSecondAtTheDefaultSpeed) {
    float start = Time::time();
    bar->LoadValue(100, 100, false, true);
    EXPECT_FLOAT_EQ(bar->timeSpan, 1.0f);
    RunTo(start + 0.5f);
    EXPECT_NEAR(bar->valueVisible, 50, 1.01f);
    EXPECT_NEAR(image->fillAmount, bar->valueVisible / 100, 1e-6f);
    RunTo(start + 0.95f);
    EXPECT_LT(bar->valueVisible, 100);
    RunTo(start + 1.0f);
    Frames(1);
    EXPECT_EQ(bar->valueVisible, 100);
    EXPECT_EQ(image->fillAmount, 1.0f);
    EXPECT_FALSE(bar->runningRoutine) << "the routine ends and is forgotten";
}

TEST_F(GlidingBar, GlideDurationDependsOnTheShareOfTheBarNotOnTheMaximum) {
    bar->LoadValue(250, 1000, false, true);
    EXPECT_FLOAT_EQ(bar->timeSpan, 0.25f);
    bar->perCentPerSec = 50;
    bar->LoadValue(250, 1000, true, true);
    bar->LoadValue(750, 1000, false, true);
    EXPECT_FLOAT_EQ(bar->timeSpan, 1.0f);
}

TEST_F(GlidingBar, ANewTargetMidGlideContinuesFromTheShownValue) {
    float start = Time::time();
    bar->LoadValue(100, 100, false, false);
    RunTo(start + 0.5f);
    float shown = bar->valueVisible;
    bar->LoadValue(0, 100, false, false);
    EXPECT_NEAR(bar->valueInitial, shown, 1.01f) << "brought up to date for the moment of the call";
    EXPECT_NEAR(bar->timeSpan, bar->valueInitial / 100, 1e-5f) << "only the distance left counts";
    float second = Time::time();
    RunTo(second + bar->timeSpan);
    Frames(1);
    EXPECT_EQ(bar->valueVisible, 0);
}

TEST_F(GlidingBar, InstantLoadStopsAGlideAndShowsTheValueAtOnce) {
    bar->LoadValue(100, 100, false, true);
    Frames(10);
    bar->LoadValue(30, 100, true, true);
    EXPECT_EQ(bar->valueVisible, 30);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
    Frames(50);
    EXPECT_EQ(bar->valueVisible, 30) << "the old glide is gone";
}

TEST_F(GlidingBar, GlidesStandStillWhileTheGameIsPaused) {
    bar->LoadValue(100, 100, false, true);
    Frames(20);
    float shown = bar->valueVisible;
    Time::SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(bar->valueVisible, shown);
    Time::SetTimeScale(1);
    Frames(200);
    EXPECT_EQ(bar->valueVisible, 100);
}

TEST_F(GlidingBar, CaptionStylesAndRounding) {
    struct Case {
        BarTextStyle style;
        float value, max;
        bool rounding;
        const char* caption;
    };
    const Case cases[] = {
        {BarTextStyle::RATIO, 36.6f, 120, true, "37/120"},
        {BarTextStyle::RATIO, 36.6f, 120, false, "36.6/120"},
        {BarTextStyle::RATIO, 2.5f, 119.5f, true, "2/120"},
        {BarTextStyle::NUMBER, 36.6f, 120, false, "36.6"},
        {BarTextStyle::NUMBER, 3.5f, 10, true, "4"},
        {BarTextStyle::NUMBER, 0.1f, 1, false, "0.1"},
        // The value itself, rounded to even, not its share of the maximum.
        {BarTextStyle::PERCENTAGE, 0.5f, 1, false, "0%"},
        {BarTextStyle::PERCENTAGE, 2.5f, 100, false, "2%"},
        {BarTextStyle::PERCENTAGE, 99.6f, 100, false, "100%"},
    };
    for (const Case& c : cases) {
        bar->textStyle = c.style;
        bar->LoadValue(c.value, c.max, true, c.rounding);
        EXPECT_EQ(caption->text, c.caption) << EnumName(c.style) << " " << c.value << "/" << c.max;
        EXPECT_FLOAT_EQ(image->fillAmount, c.value / c.max) << "the fill is never rounded";
    }
}

TEST_F(GlidingBar, RatioCaptionWhileGlidingShowsRoundedOrRawValues) {
    bar->textStyle = BarTextStyle::RATIO;
    bar->textUpdateInterval = 0;
    bar->LoadValue(120, 120, false, true);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(caption->text,
                  std::to_string(static_cast<int>(std::nearbyint(bar->valueVisible))) + "/120");
    }
    bar->LoadValue(0, 120, true, true);
    bar->LoadValue(120, 120, false, false);
    Frames(31);
    std::string text = caption->text;
    ASSERT_THAT(text, ::testing::EndsWith("/120"));
    std::string shown = text.substr(0, text.size() - 4);
    EXPECT_EQ(std::strtof(shown.c_str(), nullptr), bar->valueVisible)
        << shown << " reads back as the shown value";
    EXPECT_NE(shown.find('.'), std::string::npos) << "a raw value keeps its decimals: " << shown;
}

TEST_F(GlidingBar, CaptionRefreshesAtMostOncePerIntervalWhileTheFillMovesEveryFrame) {
    bar->textStyle = BarTextStyle::NUMBER;
    bar->textUpdateInterval = 0.1f;
    bar->LoadValue(100, 100, false, false);
    std::vector<float> captionChanges;
    int fillChanges = 0;
    std::string lastCaption = caption->text;
    float lastFill = image->fillAmount;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        if (caption->text != lastCaption) captionChanges.push_back(Time::time());
        if (image->fillAmount != lastFill) ++fillChanges;
        lastCaption = caption->text;
        lastFill = image->fillAmount;
    }
    EXPECT_EQ(fillChanges, 90);
    ASSERT_GE(captionChanges.size(), 7u);
    EXPECT_LE(captionChanges.size(), 9u);
    for (size_t i = 1; i < captionChanges.size(); ++i)
        EXPECT_GT(captionChanges[i] - captionChanges[i - 1], 0.1f - 1e-4f);
}

TEST_F(GlidingBar, NoneHidesTheCaptionAndOtherStylesShowItAgain) {
    bar->textStyle = BarTextStyle::NONE;
    bar->LoadValue(5, 10, true, true);
    EXPECT_FALSE(caption->gameObject().activeSelf());
    bar->textStyle = BarTextStyle::NUMBER;
    bar->LoadValue(6, 10, true, true);
    EXPECT_TRUE(caption->gameObject().activeSelf());
    EXPECT_EQ(caption->text, "6");
}

TEST_F(GlidingBar, AnUndefinedStyleFailsWithUndefinedStyle) {
    bar->textStyle = static_cast<BarTextStyle>(7);
    bar->LoadValue(10, 10, false, true);  // the glide's first step fails inside its routine
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Undefined style"));
    EXPECT_FALSE(bar->runningRoutine);
    try {
        bar->LoadValue(5, 10, true, true);
        ADD_FAILURE() << "expected a failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Undefined style");
    }
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f) << "the fill comes before the caption";
}

TEST_F(GlidingBar, ColorLogicColoursTheBarFromItsFill) {
    bar->colorLogic = [](float f) { return Color(1 - f, f, 0, 1); };
    bar->LoadValue(25, 100, true, true);
    EXPECT_EQ(image->color, Color(0.75f, 0.25f, 0, 1));
}

TEST_F(GlidingBar, ExpectedToBeDoneRunsAtOnceForAnInstantLoad) {
    int runs = 0;
    bar->LoadValue(10, 10, true, true, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(GlidingBar, ExpectedToBeDoneRunsJustAfterTheGlideEvenIfALaterLoadChangedIt) {
    float start = Time::time();
    float doneAt = -1;
    bar->LoadValue(100, 100, false, true, [&] { doneAt = Time::time(); });
    RunTo(start + 0.3f);
    bar->LoadValue(10, 100, false, true);  // a shorter glide, no callback of its own
    RunTo(start + 1.0f);
    EXPECT_EQ(doneAt, -1);
    RunTo(start + 1.05f);
    EXPECT_GE(doneAt, start + 1.01f - 1e-4f);
    EXPECT_LT(doneAt, start + 1.02f + 1e-4f);
}

TEST_F(GlidingBar, SetActiveOnAnActiveBarDoesNothing) {
    bar->LoadValue(40, 100, false, true);
    Frames(5);
    float shown = bar->valueVisible;
    bar->SetActive(true, true);
    EXPECT_EQ(bar->valueVisible, shown);
    EXPECT_EQ(bar->valueTarget, 40);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(GlidingBar, SetActiveHidesTheRootAndCanResetToZero) {
    bar->LoadValue(40, 100, true, true);
    bar->SetActive(false, true);
    EXPECT_FALSE(bar->IsActivated);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(bar->valueTarget, 0);
    EXPECT_EQ(image->fillAmount, 0);
    bar->SetActive(true, false);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(GlidingBar, DisablingMidGlideJumpsToTheTarget) {
    bar->textStyle = BarTextStyle::RATIO;
    bar->LoadValue(80.4f, 100, false, false);
    Frames(10);
    bar->SetEnabled(false);
    EXPECT_EQ(bar->valueVisible, 80.4f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.804f);
    EXPECT_EQ(caption->text, "80/100") << "loaded with rounding";
    EXPECT_FALSE(bar->runningRoutine);
}

TEST_F(GlidingBar, ABarOnAHiddenPanelShowsItsNewValueAtOnceWithoutAnError) {
    GameObject* panel = GameObject::Create("Panel");
    root->transform().SetParent(&panel->transform());
    panel->SetActive(false);
    bar->LoadValue(60, 100, false, true);
    EXPECT_EQ(bar->valueVisible, 60);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.6f);
    EXPECT_THAT(log.Texts(LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(GlidingBar, ScenesSetUpBarsThroughTheirFields) {
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/bars.json"))
        << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error).back());
    Frames(1);
    GameObject* xp = FindGameObject("XPBar");
    ASSERT_NE(xp, nullptr);
    auto* loaded = xp->GetComponent<BarUI>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->textStyle, BarTextStyle::RATIO);
    EXPECT_EQ(loaded->barImage->fillMethod, Image::FillMethod::Vertical) << "applied on the first frame";
    EXPECT_EQ(loaded->barImage->fillOrigin, 1);
    loaded->LoadValue(30, 60, false, true);
    EXPECT_FLOAT_EQ(loaded->timeSpan, 0.25f);

    auto* health = FindGameObject("HealthBar")->GetComponent<ZELK::HPBarChunked>();
    ASSERT_NE(health, nullptr);
    health->LoadValue(75, 120);
    ASSERT_EQ(health->chunks.size(), 3u);
    EXPECT_EQ(health->chunks[0].name, "Unit_chnk_0");
    EXPECT_EQ(health->chunks[2].image->color, Color(0.2f, 0.4f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(health->widthPerHP, (130 - 8) / 120.0f);
    EXPECT_EQ(health->text->text, "75");
}
