/*
 * Turns finger drags into a point for the hero to walk to and an enemy for it to prefer. A drag
 * start drops the old target and shows the stick, the reports during the drag keep the walking
 * point just ahead of the hero and mark the enemy in front, and the drag end locks on to that
 * enemy and halts the hero. The chosen enemy is stored in the attack stance, not here, and its
 * death event is watched while it is chosen. Until Init has run, unit and autoAttack are empty and
 * drags only move the stick.
 */
#include "game/units/controllers/PlayerHeroInput.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayerTargetIndicator.h"
#include "game/UIMan.h"
#include "game/core/Platform.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/stances/basic/AutoAttack.h"
#include "zelk/extensions/ComponentExtender.h"
#include "zelk/extensions/SpaceExtender.h"
#include "zelk/gameplay/input_recognition/DragReporter.h"

ENGINE_COMPONENT(PlayerHeroInput);

namespace {
// Vectors shorter than this count as zero, so a resting finger gives no direction instead of a
// division by almost nothing.
constexpr float kZeroLength = 1e-5f;

engine::Ref<PlayerHeroInput> g_instance;

engine::Vector3 NormalisedOrZero(engine::Vector3 v) {
    float m = v.magnitude();
    return m < kZeroLength ? engine::Vector3::zero() : v / m;
}

engine::RectTransform* Knob() {
    UIMan* ui = UIMan::Instance();
    return ui ? ui->analogstick.get() : nullptr;
}

// The base is found as the knob's parent, so the two must stay nested in the UI. Null when the UI
// or the parent is absent, and the callers then skip the stick.
engine::RectTransform* StickBase() {
    engine::RectTransform* knob = Knob();
    engine::Transform* parent = knob ? knob->transform().parent() : nullptr;
    return parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

PlayerHeroInput* PlayerHeroInput::Instance() { return g_instance.get(); }

void PlayerHeroInput::Awake() {
    g_instance = this;
    environmentLayer = engine::Layers::NameToLayer("Environment");
    raycastLayerMask = engine::Layers::GetMask({"Environment", "Red"});
    dr = gameObject().AddComponent<ZELK::DragReporter>();
    dr->onDragStart.Add(this, &PlayerHeroInput::OnDragStart);
    dr->onDrag_total.Add(this, &PlayerHeroInput::OnDragTotal);
    dr->onDragEnd.Add(this, &PlayerHeroInput::OnDragEnd);
}

void PlayerHeroInput::Start() {
    UIMan* ui = UIMan::Instance();
    dragcanvas = ui ? ui->canvasScaler() : nullptr;
    // OnDragStart can convert the touch point to canvas space only after this step; until then the
    // base stays where it is.
    if (engine::CanvasScaler* scaler = dragcanvas.get())
        ZELK::SpaceExtender::StandardizeCanvasForSpaceTransformation(*scaler);
}

// Takes the death handler off the current target, which may outlive this component.
void PlayerHeroInput::OnDestroy() { SetPreferredTarget(nullptr); }

// autoAttack has to be set before the target is cleared, because SetPreferredTarget does nothing
// without a stance. Starting from the hero's own position keeps it from walking to a point left
// over from before a respawn.
void PlayerHeroInput::Init(UnitController& owner) {
    unit = &owner;
    autoAttack = owner.GetStanceOfType<AutoAttack>();
    targetPosition = owner.transform().position();
    SetPreferredTarget(nullptr);
}

bool PlayerHeroInput::IsInputting() const { return engine::Input::GetMouseButton(0); }

AutoAttack* PlayerHeroInput::attackControl() const { return autoAttack.get(); }

UnitController* PlayerHeroInput::TargetUnit() const {
    AutoAttack* a = autoAttack.get();
    return a ? a->preferredTarget.get() : nullptr;
}

void PlayerHeroInput::ShowStick(bool shown) {
    if (engine::RectTransform* base = StickBase()) base->gameObject().SetActive(shown);
}

void PlayerHeroInput::OnDragStart(engine::Vector2 start) {
    SetPreferredTarget(nullptr);
    ShowStick(true);
    if (engine::RectTransform* knob = Knob()) knob->SetAnchoredPosition(engine::Vector2(0, 0));
    if (engine::RectTransform* base = StickBase(); base && ZELK::SpaceExtender::canvasStandardadized())
        base->SetAnchoredPosition(ZELK::SpaceExtender::ConvertMouseSpaceToUISpace(start));
}

// Works from the whole travel since the drag began, not from the last step. The hero's goal is
// renewed on each report as a point one metre from where it stands now, so it keeps walking while
// the reports come.
void PlayerHeroInput::OnDragTotal(engine::Vector2 travel) {
    UnitController* u = unit.get();
    if (!u) return;
    engine::Vector3 f = platform::MainCameraForward();
    f.y = 0.0f;
    float length = travel.magnitude();
    engine::Vector2 n = length < kZeroLength ? engine::Vector2(0, 0) : travel / length;
    // The flattened camera forward (f.x, f.z) serves as screen up and (f.z, -f.x) as screen right.
    // With the camera looking along +z, a drag to the right, n = (1, 0), gives (1, 0, 0). A tilted
    // camera shortens f, so the result is normalised again.
    engine::Vector3 d = NormalisedOrZero(engine::Vector3(f.z * n.x + f.x * n.y, 0.0f, f.z * n.y - f.x * n.x));
    targetPosition = u->transform().position() + d;
    // While steering, the cast only moves the mark, and the mark is only seen in a drawn frame.
    if (platform::FrameIsDrawn()) SearchandSetPreferredTarget(u->transform().forward(), false);
    targetPosition = SnappedToNavMesh(targetPosition);
    // Keeps the knob within its circle without changing its direction: a travel of (300, 400) is
    // 500 long, is scaled by 0.37 and ends at (111, 148), which is 185 long.
    if (engine::RectTransform* knob = Knob())
        knob->SetAnchoredPosition(length > kKnobTravel ? travel * (kKnobTravel / length) : travel);
}

void PlayerHeroInput::OnDragEnd(engine::Vector2) {
    UnitController* u = unit.get();
    if (u) {
        // This time the enemy found becomes the attack stance's target. Setting the goal to the
        // hero's own position afterwards is what ends the walk.
        SearchandSetPreferredTarget(u->transform().forward(), true);
        targetPosition = SnappedToNavMesh(u->transform().position());
    }
    ShowStick(false);
}

// Falls back to the unsnapped point when no navigation mesh is found within the snap distance.
engine::Vector3 PlayerHeroInput::SnappedToNavMesh(engine::Vector3 p) const {
    engine::Vector3 snapped;
    return platform::SampleNavMesh(p, kNavMeshSnap, snapped) ? snapped : p;
}

// Sweeps a sphere ahead of the hero for an enemy and marks what it finds; with shouldSet it also
// becomes the preferred target. A miss clears the mark but leaves the preferred target alone.
void PlayerHeroInput::SearchandSetPreferredTarget(engine::Vector3 castdirection, bool shouldSet) {
    UnitController* u = unit.get();
    AutoAttack* attack = autoAttack.get();
    if (!u) return;
    PlayerTargetIndicator* indicator = PlayerTargetIndicator::instance();
    engine::Vector3 dir = NormalisedOrZero(castdirection);
    float range = attack ? attack->attackRange() : 0.0f;
    engine::RaycastHit hit;
    // The sweep starts one metre ahead of the hero and then covers the attack range, so with a
    // range of 6 the sphere's centre gets as far as 7. Without an attack stance the range is 0.
    if (!engine::Physics::SphereCast(u->transform().position() + dir, kTargetCastRadius, dir, hit, range,
                                     engine::Layers::GetMask({"Red"}))) {
        if (indicator) indicator->SetTarget(nullptr);
        return;
    }
    engine::Collider* c = hit.collider.get();
    if (!c || c->gameObject().layer == environmentLayer) return;
    UnitController* found = ZELK::ComponentExtender::GetHigherComponent<UnitController>(c);
    if (found && shouldSet) SetPreferredTarget(found);
    if (indicator) indicator->SetTarget(found);
}

// Keeps one rule: the death handler sits on the preferred target and on no other unit. The old
// target is released first, so choosing the same unit twice does not subscribe twice. Null just
// clears the target.
void PlayerHeroInput::SetPreferredTarget(UnitController* newTarget) {
    AutoAttack* attack = autoAttack.get();
    if (!attack) return;
    if (UnitController* old = attack->preferredTarget.get())
        old->onDeath.Remove(this, &PlayerHeroInput::ClearTargetOnDeath);
    attack->preferredTarget = newTarget;
    if (newTarget) newTarget->onDeath.Add(this, &PlayerHeroInput::ClearTargetOnDeath);
}

void PlayerHeroInput::ClearTargetOnDeath(UnitController* deadguy) {
    if (!deadguy) return;
    deadguy->onDeath.Remove(this, &PlayerHeroInput::ClearTargetOnDeath);
    AutoAttack* attack = autoAttack.get();
    // Compared first, so that a target chosen in the meantime is not lost.
    if (attack && attack->preferredTarget.get() == deadguy) attack->preferredTarget = nullptr;
}
