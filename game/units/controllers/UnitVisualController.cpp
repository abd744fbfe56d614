#include "game/units/controllers/UnitVisualController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(UnitVisualController);

namespace {
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }

void Dress(const std::vector<engine::Ref<engine::Renderer>>& rends, engine::Material* m) {
    if (!m) return;
    for (const auto& r : rends)
        if (engine::Renderer* rend = r.get()) rend->SetSharedMaterial(m);
}

engine::Material* At(const std::vector<engine::AssetRef<engine::Material>>& mats, size_t i) {
    return i < mats.size() ? mats[i].get() : nullptr;
}
}  // namespace

engine::Transform& UnitVisualController::Face() const {
    if (engine::GameObject* f = facePart.get()) return f->transform();
    if (UnitController* u = unit.get()) return u->transform();
    return transform();
}

void UnitVisualController::Init(UnitController& unitCon) {
    TeamController* team = unitCon.TeamCon();
    Init(unitCon, team ? team->teamMatSamples : teamMatSamples);
}

void UnitVisualController::Init(UnitController& unitCon,
                                const std::vector<engine::AssetRef<engine::Material>>& mat) {
    unit = &unitCon;
    teamMatSamples = mat;
    if (!facePart) facePart = &unitCon.gameObject();
    // A computer hero on the player's side wears the ally colour, so the player's own hero stands out.
    bool ally = unitCon.isHero() && !unitCon.isPlayer && unitCon.teamID() == TeamID::BLUE;
    GameController* match = GameController::Instance();
    engine::Material* base = ally && match && match->allymat ? match->allymat.get() : At(mat, 0);
    Dress(baseColorRends, base);
    Dress(darkColorRends, At(mat, 1));
    Dress(lightColorRends, At(mat, 2));
    Dress(wallColorRends, At(mat, 3));
    Subscribe();
    for (const auto& a : anims)
        if (engine::Animator* anim = a.get()) anim->SetTrigger("spawn");
}

void UnitVisualController::Subscribe() {
    Unsubscribe();
    UnitController* u = unit.get();
    if (!u) return;
    u->onUnitControllerUpdate.Add(this, &UnitVisualController::OnUnitUpdate);
    u->onDeath.Add(this, &UnitVisualController::OnUnitDeath);
    subscribedTo_ = u;
}

void UnitVisualController::Unsubscribe() {
    if (UnitController* u = subscribedTo_.get()) {
        u->onUnitControllerUpdate.Remove(this, &UnitVisualController::OnUnitUpdate);
        u->onDeath.Remove(this, &UnitVisualController::OnUnitDeath);
    }
    subscribedTo_.reset();
}

void UnitVisualController::OnDestroy() { Unsubscribe(); }

void UnitVisualController::OnUnitUpdate() {
    UnitController* u = unit.get();
    if (!u || !u->isAlive) return;
    engine::NavMeshAgent* agent = u->agent.get();
    float speed = agent ? agent->velocity().magnitude() : 0.0f;
    for (const auto& a : anims)
        if (engine::Animator* anim = a.get()) anim->SetFloat("speed", speed);
}

void UnitVisualController::OnUnitDeath(UnitController*) {
    Unsubscribe();
    for (const auto& a : anims)
        if (engine::Animator* anim = a.get()) anim->SetTrigger("death");
    LeaveRubble();
}

// The rubble stands beside the unit, not under it, so it stays when the unit is removed.
void UnitVisualController::LeaveRubble() {
    engine::GameObject* templ = rubble.get();
    UnitController* u = unit.get();
    if (!templ || !u) return;
    engine::Transform& at = u->transform();
    if (engine::GameObject* left = engine::Instantiate(*templ, at.position(), at.rotation(), at.parent()))
        left->name = u->gameObject().name + " Rubble";
}

bool UnitVisualController::Turns() const {
    UnitController* u = unit.get();
    return !u || !u->isStructure;
}

bool UnitVisualController::IsFacingTarget(const engine::GameObject* target) const {
    if (!target) return false;
    if (!Turns()) return true;
    engine::Transform& face = Face();
    engine::Vector3 v = Flat(target->transform().position() - face.position());
    engine::Vector3 f = face.forward();
    if (v.magnitude() * f.magnitude() < 1e-15f) return true;
    return engine::Vector3::Angle(v, f) < angleTolerance;
}

engine::Routine UnitVisualController::FaceTargetWithFixedRotationRate(engine::Ref<engine::GameObject> target,
                                                                      std::function<void()> onFacingDone) {
    while (engine::GameObject* t = target.get()) {
        engine::Transform& face = Face();
        engine::Vector3 v = Flat(t->transform().position() - face.position());
        if (!Turns() || v.magnitude() <= 1e-5f ||
            engine::Vector3::Angle(v, face.forward()) <= angleTolerance) {
            if (onFacingDone) onFacingDone();
            co_return;
        }
        UnitController* u = unit.get();
        float rate = u && u->combatProfile ? u->combatProfile->baseTurnSpeed : 360.0f;
        engine::Quaternion want = engine::Quaternion::LookRotation(v, engine::Vector3::up());
        face.SetRotation(
            engine::Quaternion::RotateTowards(face.rotation(), want, rate * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

void UnitVisualController::instantrotate(const engine::GameObject* target) {
    if (!target || !Turns()) return;
    engine::Transform& face = Face();
    engine::Vector3 d = target->transform().position() - face.position();
    if (d.magnitude() <= 1e-5f) return;
    face.SetRotation(engine::Quaternion::LookRotation(d, engine::Vector3::up()));
}

void UnitVisualController::ShowAttackVisuals() {
    int variations = attackVariations < 1 ? 1 : attackVariations;
    UnitController* u = unit.get();
    float attackSpeed = u ? u->GetAttackSpeedMultiplier() : 1.0f;
    // The counter advances once per animation controller, so two controllers play different swings.
    for (const auto& a : anims) {
        engine::Animator* anim = a.get();
        if (!anim) continue;
        anim->SetTrigger("attack");
        anim->SetFloat("variation", static_cast<float>(variationIndex % variations));
        anim->SetFloat("attackSpeed", attackSpeed);
        ++variationIndex;
    }
}

engine::Vector3 UnitVisualController::ProjectileTargetPosition() const {
    if (engine::GameObject* p = projectileTargetPoint.get()) return p->transform().position();
    return Face().position();
}

engine::Transform& UnitVisualController::ReleaseTransform() const {
    // The hand that lets the shot go moves with the look, which a headless run poses only when asked.
    for (const auto& a : anims)
        if (engine::Animator* anim = a.get()) anim->PoseModel();
    if (engine::GameObject* p = projectileReleasePoint.get()) return p->transform();
    return Face();
}
