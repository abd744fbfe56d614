#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/input_recognition/DragReporter.h"
#include "zelk/gameplay/input_recognition/InputManager.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"
#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZELK::Dir;
using ZELK::DragReporter;
using ZELK::InputManager;
using ZELK::InputWrapper;
using ZELK::TriggerAreaDetector;

namespace {
std::string Text(const char* what, Vector2 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s(%g,%g)", what, v.x, v.y);
    return buffer;
}

// A scripted pointer on a 1080 x 1920 screen; each frame runs exactly one physics step.
class PointerInput : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.frameStep = 0.02;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        InputService::Current().SetScriptedSource([this] { return pointer; });
    }
    void Frame(Vector2 position, bool held) {
        pointer = {position, held};
        Frames(1);
    }
    void Hold(float x, float y) { Frame({x, y}, true); }
    void Release(float x, float y) { Frame({x, y}, false); }
    PointerSample pointer;
};

// Writes every event of a reporter as one line, e.g. "start(100,100)".
class DragInput : public PointerInput {
protected:
    DragReporter* NewReporter(float defPixCount = 15) {
        auto* r = GameObject::Create("Reporter")->AddComponent<DragReporter>();
        r->defPixCount = defPixCount;
        r->onDragStart.Add([this](Vector2 p) { heard.push_back(Text("start", p)); });
        r->onDrag_total.Add([this](Vector2 v) { heard.push_back(Text("total", v)); });
        r->onDrag_delta.Add([this](Vector2 v) { heard.push_back(Text("delta", v)); });
        r->onDragEnd.Add([this](Vector2 p) { heard.push_back(Text("end", p)); });
        r->onTap.Add([this](Vector3 p) {
            heard.push_back(Text("tap", {p.x, p.y}) + (p.z == 0 ? "" : " z!=0"));
        });
        return r;
    }
    // What the frame with this pointer state made the reporter say.
    std::vector<std::string> Heard(Vector2 position, bool held) {
        heard.clear();
        Frame(position, held);
        return heard;
    }
    std::vector<std::string> heard;
};
}  // namespace

TEST_F(DragInput, TheThresholdScalesFromANineHundredPixelWideScreen) {
    struct Case {
        int width;
        float defPixCount;
        float threshold;
    };
    for (Case c : {Case{1080, 15, 18}, Case{900, 15, 15}, Case{450, 15, 7.5f}, Case{1080, 30, 36}}) {
        InputService::Current().SetScreenSize(c.width, 1920);
        DragReporter* r = NewReporter(c.defPixCount);
        Frames(1);
        EXPECT_NEAR(r->minimalPixelCount, c.threshold, 1e-4f) << c.width << " px wide";
        EXPECT_EQ(DragReporter::instance(), r) << "the reporter whose first frame came last";
    }
}

TEST_F(DragInput, PressesProduceTheseEventsStepByStep) {
    struct Sample {
        Vector2 position;
        bool held;
        std::vector<std::string> events;
    };
    struct Case {
        const char* name;
        std::vector<Sample> samples;
    };
    const std::vector<Case> cases = {
        {"a press that never moves 18 pixels is a tap at the release position",
         {{{100, 100}, true, {}},
          {{110, 100}, true, {}},
          {{100, 117}, true, {}},
          {{105, 112}, false, {"tap(105,112)"}}}},
        {"moving 25 pixels confirms in that step; the move events follow in the next",
         {{{100, 100}, true, {}},
          {{125, 100}, true, {"start(100,100)"}},
          {{130, 100}, true, {"total(30,0)", "delta(5,0)"}},
          {{130, 90}, true, {"total(30,-10)", "delta(0,-10)"}},
          {{130, 90}, false, {"end(130,90)"}}}},
        {"back within 18 pixels of the press sends nothing, yet the samples go on",
         {{{100, 100}, true, {}},
          {{140, 100}, true, {"start(100,100)"}},
          {{150, 100}, true, {"total(50,0)", "delta(10,0)"}},
          {{110, 100}, true, {}},
          {{140, 100}, true, {"total(40,0)", "delta(30,0)"}},
          {{105, 100}, true, {}},
          {{105, 100}, false, {"end(105,100)"}}}},
        {"a release while the button stays up does nothing more",
         {{{100, 100}, true, {}}, {{100, 100}, false, {"tap(100,100)"}}, {{300, 300}, false, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewReporter();
        Frames(1);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const Sample& s = c.samples[i];
            EXPECT_EQ(Heard(s.position, s.held), s.events) << "sample " << i;
        }
        DestroyImmediate(&DragReporter::instance()->gameObject());
    }
}

TEST_F(DragInput, ANegativeThresholdConfirmsAtThePressAndReportsEverySample) {
    NewReporter(-1);
    Frames(1);
    EXPECT_THAT(Heard({200, 200}, true), ElementsAre("start(200,200)"));
    EXPECT_THAT(Heard({200, 200}, true), ElementsAre("total(0,0)", "delta(0,0)"));
    EXPECT_THAT(Heard({201, 200}, true), ElementsAre("total(1,0)", "delta(1,0)"));
    EXPECT_THAT(Heard({201, 200}, false), ElementsAre("end(201,200)"));
}

TEST_F(DragInput, APressAlreadyHeldWhenTheReporterStartsIsTrackedFromThere) {
    Hold(100, 100);
    Hold(100, 100);
    NewReporter();
    EXPECT_THAT(Heard({150, 100}, true), IsEmpty()) << "a new drag starts where the pointer is";
    EXPECT_THAT(Heard({180, 100}, true), ElementsAre("start(150,100)"));
}

TEST_F(DragInput, AListenerAddedAfterThePressBeganMissesThatConfirmationOnly) {
    DragReporter* r = NewReporter();
    Frames(1);
    std::vector<Vector2> late;
    Hold(100, 100);
    r->onDragStart.Add([&](Vector2 p) { late.push_back(p); });
    EXPECT_THAT(Heard({150, 100}, true), ElementsAre("start(100,100)"));
    EXPECT_TRUE(late.empty());
    Release(150, 100);
    Hold(300, 300);
    Hold(300, 400);
    ASSERT_EQ(late.size(), 1u) << "the next press was begun with the listener present";
    EXPECT_FLOAT_EQ(late[0].y, 300);
}

TEST_F(DragInput, AListenerRemovedAfterThePressBeganIsNotCalled) {
    DragReporter* r = NewReporter();
    Frames(1);
    int calls = 0;
    auto token = r->onDragStart.Add([&](Vector2) { ++calls; });
    Hold(100, 100);
    r->onDragStart.Remove(token);
    Hold(150, 100);
    EXPECT_EQ(calls, 0);
}

TEST_F(DragInput, EveryPhysicsStepOfAFrameSamplesAndADownRestartsWithoutATap) {
    NewReporter();
    Frames(1);
    Time::SetTimeScale(2);  // two physics steps a frame; both see the frame's went-down flag
    EXPECT_THAT(Heard({100, 100}, true), IsEmpty());
    EXPECT_THAT(Heard({140, 100}, true), ElementsAre("start(100,100)", "total(40,0)", "delta(0,0)"));
    EXPECT_THAT(Heard({140, 100}, false), ElementsAre("end(140,100)"));
}

namespace {
// A trigger area over the bottom 800 pixels of the screen.
class TriggerArea : public DragInput {
protected:
    void SetUp() override {
        DragInput::SetUp();
        auto* canvasObject = GameObject::Create("UI");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        auto* areaObject = GameObject::Create("Area", &canvasObject->transform());
        auto* rect = areaObject->AddComponent<RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, -560});
        rect->SetSizeDelta({1080, 800});
        areaObject->AddComponent<Image>();
        area = areaObject->AddComponent<TriggerAreaDetector>();
    }
    static constexpr float kInY = 300, kOutY = 1500;
    TriggerAreaDetector* area = nullptr;
};
}  // namespace

TEST_F(TriggerArea, TheFlagFollowsPressesOnAndEnteringWhileHeld) {
    struct Step {
        float y;
        bool held;
        bool pressedOn;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"press on the area, release on it", {{kInY, true, true}, {kInY, true, true}, {kInY, false, false}}},
        {"press on the area, leave it", {{kInY, true, true}, {kOutY, true, false}, {kInY, true, true}}},
        {"press outside, enter while held", {{kOutY, true, false}, {kOutY, true, false}, {kInY, true, true}}},
        {"pass over the area without a press", {{kOutY, false, false}, {kInY, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Release(540, kOutY);
        Release(540, kOutY);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Frame({540, c.steps[i].y}, c.steps[i].held);
            EXPECT_EQ(TriggerAreaDetector::pressedOn(), c.steps[i].pressedOn) << "step " << i;
        }
    }
}

TEST_F(TriggerArea, DisablingOrWakingADetectorClearsTheFlag) {
    Hold(540, kInY);
    ASSERT_TRUE(TriggerAreaDetector::pressedOn());
    area->SetEnabled(false);
    EXPECT_FALSE(TriggerAreaDetector::pressedOn());
    area->SetEnabled(true);
    Hold(540, kOutY);
    Hold(540, kInY);
    ASSERT_TRUE(TriggerAreaDetector::pressedOn());
    GameObject::Create("Second")->AddComponent<TriggerAreaDetector>();
    EXPECT_FALSE(TriggerAreaDetector::pressedOn());
}

TEST_F(TriggerArea, APressOutsideTheAreaProducesNothing) {
    NewReporter()->limitToTriggerAreaOnly = true;
    Frames(1);
    heard.clear();
    for (float x : {100.0f, 200.0f, 400.0f}) Hold(x, kOutY);
    Release(400, kOutY);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(TriggerArea, ADragThatLeavesTheAreaEnds) {
    NewReporter()->limitToTriggerAreaOnly = true;
    Frames(1);
    // The area hears the press after the physics step, so the drag begins one step later.
    EXPECT_THAT(Heard({100, kInY}, true), IsEmpty());
    EXPECT_THAT(Heard({100, kInY}, true), IsEmpty());
    EXPECT_THAT(Heard({140, kInY}, true), ElementsAre("start(100,300)"));
    EXPECT_THAT(Heard({150, kInY}, true), ElementsAre("total(50,0)", "delta(10,0)"));
    EXPECT_THAT(Heard({150, kOutY}, true), ElementsAre("total(50,1200)", "delta(0,1200)"));
    EXPECT_THAT(Heard({160, kOutY}, true), ElementsAre("end(160,1500)"));
    EXPECT_THAT(Heard({170, kOutY}, true), IsEmpty());
    EXPECT_THAT(Heard({170, kOutY}, false), IsEmpty());
}

TEST_F(TriggerArea, AnUnconfirmedPressThatLeavesTheAreaIsATap) {
    NewReporter()->limitToTriggerAreaOnly = true;
    Frames(1);
    Hold(100, 790);  // the area's top edge is at 800
    Hold(100, 790);
    EXPECT_THAT(Heard({100, 805}, true), IsEmpty()) << "15 pixels: not a drag yet";
    EXPECT_THAT(Heard({100, 806}, true), ElementsAre("tap(100,806)"));
}

namespace {
class Swipes : public PointerInput {
protected:
    InputManager* NewRecogniser() {
        auto* m = GameObject::Create("Swipes")->AddComponent<InputManager>();
        m->onSwipe.Add([this](Dir d) { swipes.push_back(d); });
        return m;
    }
    std::vector<Dir> swipes;
};
}  // namespace

TEST_F(Swipes, AQuickFlickIsClassifiedByItsLongerAxis) {
    struct Case {
        Vector2 move;
        std::vector<Dir> expected;
    };
    const std::vector<Case> cases = {
        {{20, 0}, {Dir::RIGHT}}, {{-20, 3}, {Dir::LEFT}},   {{2, 19}, {Dir::UP}},     {{0, -30}, {Dir::DOWN}},
        {{15, 15}, {Dir::UP}},   {{-15, -15}, {Dir::DOWN}}, {{13, -13}, {Dir::DOWN}}, {{17, 0}, {}},
    };
    InputManager* m = NewRecogniser();
    EXPECT_FLOAT_EQ(m->confirmationPixCount, 18);
    for (const Case& c : cases) {
        swipes.clear();
        Release(500, 500);
        Hold(500, 500);
        Hold(500 + c.move.x / 2, 500 + c.move.y / 2);
        Hold(500 + c.move.x, 500 + c.move.y);
        EXPECT_EQ(swipes, c.expected) << "move " << c.move.x << "," << c.move.y;
    }
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty());
}

TEST_F(Swipes, OnePressGivesAtMostOneSwipe) {
    NewRecogniser();
    Hold(500, 500);
    for (float x : {530.0f, 560.0f, 560.0f, 560.0f}) Hold(x, 500);
    Hold(560, 300);
    EXPECT_THAT(swipes, ElementsAre(Dir::RIGHT));
}

TEST_F(Swipes, APressHeldStillTooLongIsUnrecognisedOnceAndNeverASwipe) {
    NewRecogniser();
    Hold(500, 500);
    for (int i = 0; i < 19; ++i) Hold(500, 505);
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty()) << "0.38 s after the press: still undecided";
    for (int i = 0; i < 5; ++i) Hold(500, 505);
    EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre("UnrecognizedInput"));
    Hold(800, 505);
    Hold(900, 505);
    EXPECT_THAT(swipes, IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "UnrecognizedInput"), 1);
}

TEST_F(Swipes, AReleaseDropsTheGestureAndTheTimeRunsOnGameTime) {
    NewRecogniser();
    Hold(500, 500);
    Release(505, 500);
    for (int i = 0; i < 30; ++i) Release(505, 500);
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty());

    Time::SetTimeScale(0);
    Hold(500, 500);
    for (int i = 0; i < 40; ++i) Hold(500, 505);
    EXPECT_THAT(log.Texts(LogLevel::Warning), IsEmpty()) << "paused: the press never runs out of time";
    Hold(530, 505);
    EXPECT_THAT(swipes, ElementsAre(Dir::RIGHT));
}

namespace {
// Answers from fixed values and notes which button indices were asked.
class FakeCore : public ZELK::IInputCore {
public:
    bool IsDown(int index) override { return Ask(index, down); }
    bool IsActive(int index) override { return Ask(index, active); }
    bool IsUp(int index) override { return Ask(index, up); }
    Vector2 Position() override { return position; }
    bool Ask(int index, bool value) {
        asked.push_back(index);
        return value;
    }
    bool down = false, active = false, up = false;
    Vector2 position{7, 8};
    std::vector<int> asked;
};
}  // namespace

TEST_F(PointerInput, TheDefaultCoreReadsTheEnginePointerForEachButton) {
    Hold(10, 20);
    EXPECT_TRUE(InputWrapper::IsDown());
    EXPECT_TRUE(InputWrapper::IsActive());
    EXPECT_FALSE(InputWrapper::IsUp());
    EXPECT_FALSE(InputWrapper::GetMouseButton(1)) << "only the primary button exists";
    EXPECT_FLOAT_EQ(InputWrapper::Position().x, 10);
    EXPECT_FLOAT_EQ(InputWrapper::Position().y, 20);
    Hold(10, 20);
    EXPECT_FALSE(InputWrapper::IsDown());
    Release(30, 40);
    EXPECT_TRUE(InputWrapper::IsUp());
    EXPECT_FALSE(InputWrapper::GetMouseButton(0));
}

TEST_F(PointerInput, AReplacedCoreAnswersEveryQuestion) {
    auto core = std::make_shared<FakeCore>();
    core->active = true;
    InputWrapper::SetCore(core);
    EXPECT_FALSE(InputWrapper::IsDown());
    EXPECT_TRUE(InputWrapper::IsActive());
    EXPECT_FALSE(InputWrapper::GetMouseButtonUp(2));
    EXPECT_TRUE(InputWrapper::GetMouseButton(1));
    EXPECT_FLOAT_EQ(InputWrapper::Position().y, 8);
    EXPECT_THAT(core->asked, ElementsAre(0, 0, 2, 1));
}
