#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

class Animating : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        unit = GameObject::Create("unit");
        body = GameObject::Create("body", &unit->transform());
        anim = unit->AddComponent<Animator>();
    }
    GameObject* unit;
    GameObject* body;
    Animator* anim;
};

TEST_F(Animating, PosesOnlyTheModelChild) {
    anim->SetFloat("speed", 4.0f);
    unit->transform().SetPosition({3, 0, 3});
    Frames(20);
    EXPECT_EQ(unit->transform().position(), Vector3(3, 0, 3));
    EXPECT_GT(body->transform().localPosition().y, 0.0f) << "walking bobs the model";
}

TEST_F(Animating, TheWalkFollowsTheSpeedWhateverIsSetAfterIt) {
    GameObject* other = GameObject::Create("other");
    GameObject* otherBody = GameObject::Create("body", &other->transform());
    Animator* otherAnim = other->AddComponent<Animator>();
    anim->SetFloat("speed", 2.0f);
    otherAnim->SetFloat("speed", 2.0f);
    // Names that sort before and after "speed" move it about in the list.
    otherAnim->SetFloat("attackSpeed", 5.0f);
    otherAnim->SetFloat("variation", 1.0f);
    otherAnim->SetFloat("aardvark", 9.0f);
    Frames(13);
    EXPECT_GT(body->transform().localPosition().y, 0.0f);
    EXPECT_EQ(otherBody->transform().localPosition(), body->transform().localPosition());
    EXPECT_EQ(otherBody->transform().localRotation(), body->transform().localRotation());
}

TEST_F(Animating, SpawnPopsInAndSettlesAtFullSize) {
    anim->SetTrigger("spawn");
    Frames(2);
    EXPECT_LT(body->transform().localScale().x, 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);
    EXPECT_EQ(anim->TriggerCount("spawn"), 1);
}

TEST_F(Animating, DeathFallsOverAndStaysDownWhilePausedFramesChangeNothing) {
    anim->SetTrigger("death");
    Frames(60);
    Vector3 fallen = body->transform().localEulerAngles();
    EXPECT_NEAR(fallen.x, 275.0f, 1.0f);  // pitched back by 85 degrees
    EXPECT_TRUE(anim->isDead());
    anim->SetTrigger("attack");
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(body->transform().localEulerAngles().x, fallen.x, 1e-3f) << "no swing after death";
}

TEST_F(Animating, AttackSwingLastsLessAtHigherAttackSpeed) {
    anim->SetFloat("attackSpeed", 2.0f);
    anim->SetTrigger("attack");
    Frames(10);
    EXPECT_GT(Quaternion::Angle(body->transform().localRotation(), Quaternion::identity()), 5.0f);
    Frames(8);  // 0.5 s swing at double speed is over after 0.25 s
    EXPECT_LT(Quaternion::Angle(body->transform().localRotation(), Quaternion::identity()), 0.5f);
}

TEST_F(Animating, DisablingForgetsEveryParameterAndRestsTheModel) {
    Frames(1);
    Animator::State fresh = anim->state();
    anim->SetFloat("speed", 3.0f);
    anim->SetTrigger("attack");
    Frames(5);
    anim->SetTrigger("death");  // fired on the frame the unit goes back to its pool
    unit->SetActive(false);
    EXPECT_TRUE(anim->state() == fresh);
    EXPECT_EQ(body->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(body->transform().localRotation(), Quaternion::identity());
    unit->SetActive(true);
    Frames(30);
    EXPECT_FALSE(anim->isDead()) << "the death fired before disabling is forgotten";
    EXPECT_EQ(body->transform().localRotation(), Quaternion::identity());
}

// Nothing pictures the game: poses are kept, and set only when asked for.
class AnimatingUnpictured : public EngineTest {
protected:
    ApplicationOptions Options() override { return Unpictured(); }
    struct Unit {
        GameObject* body;
        Animator* anim;
    };
    Unit Make(const char* name) {
        GameObject* unit = GameObject::Create(name);
        Unit u{GameObject::Create("body", &unit->transform()), nullptr};
        u.anim = unit->AddComponent<Animator>();
        return u;
    }
};

TEST_F(AnimatingUnpictured, TheModelIsPosedWhenAskedAsItsLastLateUpdateWorkedItOut) {
    Unit asked = Make("asked"), every = Make("every frame");
    for (Unit u : {asked, every}) {
        u.anim->SetFloat("speed", 4.0f);
        u.anim->SetTrigger("attack");
    }
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        every.anim->PoseModel();  // as drawing each frame would
    }
    EXPECT_EQ(asked.body->transform().localRotation(), Quaternion::identity()) << "not posed before asked";
    // Changes after the last LateUpdate wait for the next one.
    for (Unit u : {asked, every}) {
        u.anim->SetFloat("speed", 0.0f);
        u.anim->SetTrigger("death");
    }
    asked.anim->PoseModel();
    EXPECT_GT(Quaternion::Angle(asked.body->transform().localRotation(), Quaternion::identity()), 5.0f);
    EXPECT_EQ(asked.body->transform().localRotation(), every.body->transform().localRotation());
    EXPECT_EQ(asked.body->transform().localPosition(), every.body->transform().localPosition());
    EXPECT_EQ(asked.body->transform().localScale(), every.body->transform().localScale());
}
