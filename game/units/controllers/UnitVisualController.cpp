#include "game/units/controllers/UnitVisualController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(UnitVisualController);

namespace {
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

engine::Transform& UnitVisualController::Face() const {
    if (engine::GameObject* f = facePart.get()) return f->transform();
    if (UnitController* u = unit.get()) return u->transform();
    return transform();
}

void UnitVisualController::Init(UnitController& unitCon,
                                const std::vector<engine::AssetRef<engine::Material>>& mat) {
    unit = &unitCon;
    teamMatSamples = mat;
    if (!facePart) facePart = &unitCon.gameObject();
}

bool UnitVisualController::IsFacingTarget(const engine::GameObject* target) const {
    if (!target) return false;
    engine::Transform& face = Face();
    engine::Vector3 v = Flat(target->transform().position() - face.position());
    engine::Vector3 f = face.forward();
    if (v.magnitude() * f.magnitude() < 1e-15f) return true;
    return engine::Vector3::Angle(v, f) < angleTolerance;
}

engine::Routine UnitVisualController::FaceTargetWithFixedRotationRate(engine::Ref<engine::GameObject> target,
                                                                      std::function<void()> onFacingDone) {
    while (true) {
        engine::GameObject* t = target.get();
        if (!t) co_return;
        engine::Transform& face = Face();
        engine::Vector3 v = Flat(t->transform().position() - face.position());
        if (v.magnitude() > 1e-5f && engine::Vector3::Angle(v, face.forward()) > angleTolerance) {
            UnitController* u = unit.get();
            float rate = u && u->combatProfile ? u->combatProfile->baseTurnSpeed : 360.0f;
            engine::Quaternion want = engine::Quaternion::LookRotation(v, engine::Vector3::up());
            face.SetRotation(
                engine::Quaternion::RotateTowards(face.rotation(), want, rate * engine::Time::deltaTime()));
            co_await engine::NextFrame();
            continue;
        }
        if (onFacingDone) onFacingDone();
        co_return;
    }
}

void UnitVisualController::instantrotate(const engine::GameObject* target) {
    if (!target) return;
    engine::Transform& face = Face();
    engine::Vector3 d = target->transform().position() - face.position();
    if (d.magnitude() <= 1e-5f) return;
    face.SetRotation(engine::Quaternion::LookRotation(d, engine::Vector3::up()));
}

void UnitVisualController::ShowAttackVisuals() {
    // One attack animation per animation controller; the counter keeps the variation sequence.
    ++variationIndex;
}

engine::Vector3 UnitVisualController::ProjectileTargetPosition() const {
    if (engine::GameObject* p = projectileTargetPoint.get()) return p->transform().position();
    return Face().position();
}

engine::Transform& UnitVisualController::ReleaseTransform() const {
    if (engine::GameObject* p = projectileReleasePoint.get()) return p->transform();
    return Face();
}
