#include "zelk/gameplay/basic/FPSReporter.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ZELK {

void FPSReporter::Start() {
    label_ = GetComponent<engine::Text>();
    if (targetFrameRate > 0) engine::Application::Current().SetTargetFrameRate(targetFrameRate);
    if (dontDestroy) {
        engine::Transform* parent = transform().parent();
        engine::DontDestroyOnLoad(parent ? &parent->gameObject() : &gameObject());
    }
    lastFrameTime_ = engine::Time::time() - engine::Time::deltaTime();
}

void FPSReporter::Update() {
    float now = engine::Time::time();
    float elapsed = now - lastFrameTime_;
    // A paused frame takes no game time and has no rate.
    if (elapsed <= 0) return;
    currentRate_ = static_cast<int>(std::nearbyint(1 / elapsed));
    if (currentRate_ < lowestRate_ || now - lowestTime_ > 1) {
        lowestRate_ = currentRate_;
        lowestTime_ = now;
    }
    if (now - lastDisplayTime_ > 0.1f) {
        shownRate_ = currentRate_;
        lastDisplayTime_ = now;
    }
    if (engine::Text* text = label_.get())
        text->text = "FPS: " + std::to_string(shownRate_) + "\nMin: " + std::to_string(lowestRate_);
    lastFrameTime_ = now;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::FPSReporter);
