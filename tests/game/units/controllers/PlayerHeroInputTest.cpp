/*
 * Drives the player's hero from a scripted finger: a drag moves the joystick knob and becomes a
 * point on the ground for the hero to walk to, and lifting the finger can lock on to an enemy.
 * Tests change the shared finger and then run frames, because input takes effect only as frames
 * pass. Extra units are placed before Start, which wakes the battle, preloads the hero, binds the
 * input to it and begins play.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/Battle.h"
#include "game/PlayerTargetIndicator.h"
#include "game/UIMan.h"
#include "game/units/controllers/PlayerHeroInput.h"
#include "zelk/gameplay/camera/CamKeep.h"

namespace {

// The player's hero at the origin on open ground, a camera behind it looking down the lane (+z), the
// joystick on a 1080 x 1920 canvas, and a finger that the test moves.
class PlayerControl : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        AddGround();
        camera = engine::GameObject::Create("Camera", &level->transform());
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<ZELK::CamKeep>();
        // From 25 up, a pitch of 55 degrees meets the ground about 17.5 ahead, at z 0.5, so the
        // view centres close to the hero.
        camera->transform().SetPositionAndRotation({0, 25, -17}, engine::Quaternion::Euler(55, 0, 0));
        auto* hud = engine::GameObject::Create("HUD", &level->transform());
        hud->AddComponent<engine::RectTransform>();
        hud->AddComponent<engine::Canvas>();
        hud->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
        auto* base = engine::GameObject::Create("Joystick", &hud->transform());
        base->AddComponent<engine::RectTransform>();
        // The knob is a child of the stick's base. It moves inside the base, and the tests reach
        // the base as its parent to see whether the stick is shown.
        auto* knobObj = engine::GameObject::Create("Knob", &base->transform());
        knob = knobObj->AddComponent<engine::RectTransform>();
        hud->AddComponent<UIMan>()->analogstick = knob;
        marker =
            engine::GameObject::Create("Marker", &level->transform())->AddComponent<PlayerTargetIndicator>();
        // Zero damage keeps the hero's own attacks from killing a target during a test, and a
        // range of 6 covers the enemies placed 4 and 5 away.
        profile = MakeProfile("Hero", 300, 0);
        profile->baseAttackRange = 6.0f;
        UnitSpec spec = Mobile(profile);
        spec.hero = true;
        hero = Unit(blue, {0, 0, 0}, spec);
        hero->isPlayer = true;
        input = hero->gameObject().AddComponent<PlayerHeroInput>();
        // The callback reads the fixture's finger at each poll, so assigning to that field is all
        // a test has to do.
        engine::InputService::Current().SetScriptedSource([this] { return finger; });
    }
    void Start() {
        Wake();
        hero->heroCon->PreLoad(*hero, HeroID::Robin);
        input->Init(*hero);
        Play();
        Frames(2);
    }
    // Presses at the centre and drags by `travel` pixels, holding there for a few steps.
    void Drag(engine::Vector2 travel) {
        // The finger rests at the centre for two steps before it moves, so that the press point is
        // taken as the origin of the drag.
        finger = {{540, 960}, true};
        Frames(2);
        finger.position = engine::Vector2(540, 960) + travel;
        Frames(4);
    }
    void Lift() {
        finger.held = false;
        Frames(3);
    }
    // Gives the direction on the ground as a unit vector. It divides by the distance, so the
    // target point must not coincide with the hero's position.
    engine::Vector3 Heading() const {
        engine::Vector3 d = input->targetPosition - hero->transform().position();
        d.y = 0;
        return d / d.magnitude();
    }

    engine::PointerSample finger{{540, 960}, false};
    engine::GameObject* camera = nullptr;
    engine::RectTransform* knob = nullptr;
    PlayerTargetIndicator* marker = nullptr;
    CombatProfile* profile = nullptr;
    UnitController* hero = nullptr;
    PlayerHeroInput* input = nullptr;
};

TEST_F(PlayerControl, ADragSteersTheHeroAsTheCameraSeesTheGround) {
    struct Case {
        float cameraYaw;
        engine::Vector2 drag;
        engine::Vector3 heading;
    };
    const float s = std::sqrt(0.5f);
    // Dragging up means away from the camera. At yaw 90 the camera looks along +x, so up becomes
    // +x and right becomes -z. The diagonal case expects the square root of one half on both axes.
    const Case cases[] = {
        {0, {0, 300}, {0, 0, 1}},  {0, {300, 0}, {1, 0, 0}},  {0, {200, 200}, {s, 0, s}},
        {0, {0, -60}, {0, 0, -1}}, {90, {0, 300}, {1, 0, 0}}, {90, {300, 0}, {0, 0, -1}},
    };
    Start();
    for (const Case& c : cases) {
        camera->transform().SetRotation(engine::Quaternion::Euler(55, c.cameraYaw, 0));
        // Puts the hero back at the origin, so walking done in one case doesn't carry over into
        // the next.
        hero->agent->Warp({0, 0, 0});
        Drag(c.drag);
        engine::Vector3 h = Heading();
        EXPECT_NEAR(h.x, c.heading.x, 0.05f) << c.cameraYaw << " " << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(h.z, c.heading.z, 0.05f) << c.cameraYaw << " " << c.drag.x << "," << c.drag.y;
        EXPECT_LT(engine::Vector3::Distance(input->targetPosition, hero->transform().position()), 1.2f)
            << "the point is one step ahead, whatever the drag's length";
        Lift();
    }
}

TEST_F(PlayerControl, TheKnobFollowsTheDragButStaysWithinItsTravel) {
    Start();
    EXPECT_FALSE(knob->transform().parent()->gameObject().activeSelf())
        << "the stick shows only during a drag";
    Drag({400, 0});
    EXPECT_TRUE(knob->transform().parent()->gameObject().activeSelf());
    // The finger moves 400 pixels but the knob stops at its travel limit, still pointing straight
    // along the drag.
    EXPECT_NEAR(knob->anchoredPosition().x, PlayerHeroInput::kKnobTravel, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition().y, 0.0f, 1e-3f);
    Lift();
    EXPECT_FALSE(knob->transform().parent()->gameObject().activeSelf());
    // A small distance is allowed, since the hero may still move slightly while the lift is
    // handled.
    EXPECT_LT(engine::Vector3::Distance(input->targetPosition, hero->transform().position()), 0.3f)
        << "lifting stops the hero where it is";
}

TEST_F(PlayerControl, LiftingLocksOnToTheFacedEnemyInRangeAndANewDragDropsIt) {
    UnitController* enemy = Unit(red, {0, 0, 5}, Structure(MakeProfile("Dummy", 100, 0)));
    Start();
    Drag({0, 300});
    Lift();
    EXPECT_EQ(input->TargetUnit(), enemy);
    EXPECT_EQ(marker->current.get(), enemy);
    EXPECT_TRUE(marker->gameObject().activeSelf());

    // The hero now faces away from the only enemy. The search finds nothing, which hides the
    // marker but leaves the stored target alone.
    hero->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    input->SearchandSetPreferredTarget(hero->transform().forward(), true);
    EXPECT_EQ(input->TargetUnit(), enemy) << "facing nothing keeps the target";
    EXPECT_FALSE(marker->gameObject().activeSelf()) << "but clears the mark";

    // The press is written out here because Drag would hold for four steps, and the drop has to
    // show after two.
    finger = {{540, 960}, true};
    Frames(2);
    finger.position = {540, 1200};
    Frames(2);
    EXPECT_EQ(input->TargetUnit(), nullptr) << "starting to steer drops the target at once";
}

TEST_F(PlayerControl, ATargetThatDiesIsDroppedAndAnOldOneChangesNothing) {
    UnitController* first = Unit(red, {0, 0, 4}, Structure(MakeProfile("First", 100, 0)));
    UnitController* second = Unit(red, {1, 0, 4}, Structure(MakeProfile("Second", 100, 0)));
    Start();
    input->SetPreferredTarget(first);
    input->SetPreferredTarget(second);
    // The events are raised by hand, so no unit really loses health. The first unit is no longer
    // the target, and its death must not clear the second.
    first->onDeath.Invoke(first);
    EXPECT_EQ(input->TargetUnit(), second);
    second->onDeath.Invoke(second);
    EXPECT_EQ(input->TargetUnit(), nullptr);
}

TEST_F(PlayerControl, AfterARespawnTheHeroStandsStillUntilTheNextDrag) {
    Start();
    Drag({0, 300});
    // The finger is still held and no frame runs before the checks, so Init alone has to reset
    // both the walking point and the target.
    hero->transform().SetPosition({3, 0, -20});
    input->Init(*hero);
    EXPECT_EQ(input->targetPosition, hero->transform().position());
    EXPECT_EQ(input->TargetUnit(), nullptr);
}

}  // namespace
