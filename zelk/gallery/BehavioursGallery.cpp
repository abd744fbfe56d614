/*
 * Runs several small demonstrations from one component. Start records the starting positions and
 * fills the label that is written once; Update then runs each demonstration every frame and
 * refreshes the capture label. Timing comes from Time::time(), either as a repeating cycle or as
 * the next due moment. A demonstration whose reference is unset is skipped without stopping the
 * others.
 */
#include "zelk/gallery/BehavioursGallery.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "zelk/extensions/SpeedMath.h"
#include "zelk/gameplay/basic/CaptureScreenShot.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/manipulation/InstantMeshMorf.h"

namespace ZELK {

void BehavioursGallery::Start() {
    if (keeperBall) keeperStart_ = keeperBall->position();
    if (dampedBall) dampedStart_ = dampedBall->transform().position();
    if (engine::Text* label = speedMathLabel.get()) {
        char text[160];
        std::snprintf(text, sizeof text, "SpeedMath\nSqrt(16) = %g\nSqrt(2) = %g\nSqrtGPT(4) = %.4f",
                      SpeedMath::Sqrt(16), SpeedMath::Sqrt(2), SpeedMath::SqrtGPT(4));
        label->text = text;
    }
}

void BehavioursGallery::Update() {
    MoveKeeperBall();
    ThrowDampedBall();
    CastOnRelease();
    Morph();
    if (engine::Text* label = captureLabel.get(); label && capture)
        label->text = "CaptureScreenShot\nInsert saves " + capture->fileName +
                      std::to_string(capture->count()) + ".png";
}

// Pushed for half a second out of every three, alternately right and left; it coasts in between.
void BehavioursGallery::MoveKeeperBall() {
    engine::Transform* ball = keeperBall.get();
    if (!ball) return;
    // Two three-second halves: at 9.2 s the cycle is 3.2, which is 0.2 into the second half, so
    // the push is to the left.
    float cycle = std::fmod(engine::Time::time(), 6.0f);
    if (std::fmod(cycle, 3.0f) < 0.5f)
        keeper.UpdateWithAcceleration(engine::Vector3(cycle < 3 ? 1.0f : -1.0f, 0, 0));
    else
        keeper.UpdateWithoutAcceleration();
    ball->SetPosition(ball->position() + keeper.velocity * engine::Time::deltaTime());
}

void BehavioursGallery::ThrowDampedBall() {
    engine::Rigidbody* ball = dampedBall.get();
    // nextThrow_ starts at 0, so the first Update already throws.
    if (!ball || engine::Time::time() < nextThrow_) return;
    // Counted from now, not from the missed due time, so a long frame delays later throws instead
    // of bunching them.
    nextThrow_ = engine::Time::time() + throwPeriod;
    ball->MovePosition(dampedStart_);
    // Assigned, not added: speed left from the previous throw is dropped.
    ball->velocity = throwVelocity;
}

void BehavioursGallery::Morph() {
    InstantMeshMorf* m = morph.get();
    // Also keeps the division below from a zero period.
    if (!m || morphPeriod <= 0) return;
    float phase = std::fmod(engine::Time::time() / morphPeriod, 1.0f);
    // Rises to 1 and falls back: with a period of 4 s, progress is 0.5 at 1 s, 1 at 2 s and 0.5 at
    // 3 s.
    m->progress = phase < 0.5f ? phase * 2 : 2 - phase * 2;
    m->MorfNow();
}

void BehavioursGallery::CastOnRelease() {
    engine::RaycastHit hit;
    if (!CamKeep::DefaultRayCastOnMouseUp(hit, engine::Physics::DefaultRaycastLayers(), 100)) return;
    engine::Transform* t = hit.transform();
    // A hit may carry no transform; "?" then stands in for the name.
    std::string name = t ? t->gameObject().name : "?";
    if (engine::Text* label = rayLabel.get()) label->text = "DefaultRayCastOnMouseUp\nhit: " + name;
    engine::Log::Info("behaviours: the release ray hit " + name);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::BehavioursGallery);
