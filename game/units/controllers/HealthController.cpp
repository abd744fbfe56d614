#include "game/units/controllers/HealthController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/TeamController.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "zelk/assets/ui/scripts/HPBarChunked.h"

ENGINE_COMPONENT(HealthController);

namespace {
// Kept clear at the screen's edges, as fractions of its height and width: the top and bottom
// clear a phone's notch and gesture bar.
constexpr float kEdgeMargin = 64.0f / 1920.0f;
constexpr float kSideMargin = 16.0f / 1080.0f;

float ClampCentre(float at, float low, float high) {
    return low > high ? (low + high) * 0.5f : std::clamp(at, low, high);
}
}  // namespace

float HealthController::HPRatio() const {
    if (maxHealth == 0.0f) return 0.0f;
    return std::clamp(_health / maxHealth, 0.0f, 1.0f);
}

float HealthController::autoRegenPerSecond() const {
    UnitController* u = unit.get();
    float ratio = u && u->combatProfile ? u->combatProfile->baseHPRegenRatio : 0.0f;
    return ratio * maxHealth;
}

void HealthController::Init(UnitController& owner) {
    unit = &owner;
    MeasureModel(owner);
    maxHealth = owner.GetTotalHealth(false);
    _health = maxHealth;
    if (ZELK::HPBarChunked* bar = healthBar.get()) {
        TeamController* tc = owner.TeamCon();
        bar->InitializeMaxHP(maxHealth, tc ? tc->hpBarColor : engine::Color::white());
        bar->SetActive(true);
        bar->name = owner.gameObject().name;
        bar->LoadValue(_health, maxHealth);
    }
}

void HealthController::LoadBar() {
    if (ZELK::HPBarChunked* bar = healthBar.get()) bar->LoadValue(_health, maxHealth);
}

void HealthController::TakeDamage(float damage) {
    UnitController* u = unit.get();
    if (!u || !u->isAlive) return;
    lastDamageTime = engine::Time::time();
    _health -= damage;
    if (_health <= 0.0f) {
        if (ZELK::HPBarChunked* bar = healthBar.get()) bar->SetActive(false);
    } else {
        LoadBar();
    }
}

void HealthController::Heal(float healAmount) {
    UnitController* u = unit.get();
    if (!u || !u->isAlive) return;
    _health = std::min(_health + healAmount, maxHealth);
    LoadBar();
}

void HealthController::SetHealth(float value) {
    _health = value;
    LoadBar();
}

void HealthController::UpdateMaxHealth() {
    UnitController* u = unit.get();
    if (!u) return;
    float newMax = u->GetTotalHealth(false);
    _health = newMax - maxHealth + _health;
    maxHealth = newMax;
    LoadBar();
}

void HealthController::Update() {
    UnitController* u = unit.get();
    if (!u || !u->isHero()) return;
    if (engine::Time::time() > lastDamageTime + autoRegenDelay)
        Heal(autoRegenPerSecond() * engine::Time::deltaTime());
}

// Measured at rest: Init runs before the spawn pop starts, and a unit back from its pool is at rest.
void HealthController::MeasureModel(const UnitController& owner) {
    outline_.clear();
    UnitVisualController* visuals = owner.visualCon.get();
    if (!visuals) return;
    engine::Matrix4x4 toUnit = owner.transform().worldToLocalMatrix();
    engine::Vector3 low, high;
    // Kept between calls: every spawn measures its model.
    static std::vector<engine::MeshRenderer*> renderers;
    renderers.clear();
    visuals->gameObject().GetComponentsInChildren(renderers);
    size_t corners = 0;
    for (engine::MeshRenderer* r : renderers) corners += r->localOutline().size();
    outline_.reserve(corners);
    for (engine::MeshRenderer* r : renderers) {
        engine::Matrix4x4 m = toUnit * r->transform().localToWorldMatrix();
        for (engine::Vector3 corner : r->localOutline()) {
            engine::Vector3 p = m.MultiplyPoint3x4(corner);
            low = outline_.empty() ? p : engine::Vector3::Min(low, p);
            high = outline_.empty() ? p : engine::Vector3::Max(high, p);
            outline_.push_back(p);
        }
    }
    modelTop_ = {(low.x + high.x) * 0.5f, high.y, (low.z + high.z) * 0.5f};
}

engine::Rect HealthController::ModelOnScreen(const engine::Matrix4x4& toScreen) const {
    const float(&m)[4][4] = toScreen.m;
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    for (const engine::Vector3& p : outline_) {
        float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        if (w <= 0.0f) continue;  // behind the camera
        float x = (m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0]) / w;
        float y = (m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1]) / w;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    if (left > right) return {};
    return {left, bottom, right - left, top - bottom};
}

engine::Vector3 HealthController::BarPosition(const engine::Camera& camera, engine::Vector2 half) const {
    const engine::Transform& self = transform();
    engine::Vector3 up = camera.transform().up(), right = camera.transform().right();
    engine::Vector3 top = self.TransformPoint(modelTop_);
    engine::Vector3 anchor = camera.WorldToScreenPoint(top);
    // Moving along the camera's up keeps the depth, so pixels and metres scale alike there.
    float perMetre = camera.WorldToScreenPoint(top + up).y - anchor.y;
    if (anchor.z <= 0.0f || perMetre <= 0.0f) return top;

    // Over the middle of the model, the bar's lower edge half a bar above the model's highest pixel.
    engine::Rect model = ModelOnScreen(camera.worldToScreenMatrix() * self.localToWorldMatrix());
    float barX = anchor.x, barY = model.yMax() + half.y * perMetre * 2.0f;
    // While any of the model shows, so does its bar.
    float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    if (model.width > 0.0f && model.xMax() >= 0.0f && model.xMin() <= w && model.yMax() >= 0.0f &&
        model.yMin() <= h) {
        float mx = w * kSideMargin + half.x * perMetre, my = h * kEdgeMargin + half.y * perMetre;
        barX = ClampCentre(barX, mx, w - mx);
        barY = ClampCentre(barY, my, h - my);
    }
    return top + (right * (barX - anchor.x) + up * (barY - anchor.y)) / perMetre;
}

void HealthController::LateUpdate() {
    ZELK::HPBarChunked* bar = healthBar.get();
    if (!bar) return;
    // Turning and placing the bar serve only the picture.
    if (!platform::FrameIsDrawn()) return;
    engine::Camera* camera = platform::MainCamera();
    if (!camera) return;
    engine::Transform& t = bar->transform();
    t.SetRotation(camera->transform().rotation());
    // A projection per corner of the model.
    if (outline_.empty()) return;
    engine::Vector2 half;
    if (auto* rect = bar->GetComponent<engine::RectTransform>()) {
        engine::Vector3 scale = t.lossyScale();
        half = {rect->sizeDelta().x * scale.x * 0.5f, rect->sizeDelta().y * scale.y * 0.5f};
    }
    t.SetPosition(BarPosition(*camera, half));
}
