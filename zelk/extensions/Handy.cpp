#include "zelk/extensions/Handy.h"

#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

namespace ZELK {
namespace {

std::vector<engine::Component*>& SharedList() {
    static std::vector<engine::Component*> list;
    return list;
}
const bool kResetRegistered = [] {
    engine::Application::AddResetHook([] { SharedList().clear(); });
    return true;
}();

void Collect(engine::Transform& node, const std::function<engine::Component*(engine::GameObject&)>& pick,
             std::vector<engine::Component*>& out) {
    if (engine::Component* c = pick(node.gameObject())) out.push_back(c);
    for (engine::Transform* child : node.children()) Collect(*child, pick, out);
}

engine::Routine DoAfterRoutine(std::function<void()> action, float delay, std::function<bool()> shouldWait) {
    while (shouldWait && shouldWait()) co_await engine::NextFrame();
    co_await engine::Wait(delay);
    if (action) action();
}

}  // namespace

float Handy::Deviate(float baseValue, float deviationFraction) {
    return baseValue * (1.0f + engine::Random::Range(-deviationFraction, deviationFraction));
}

engine::Transform* Handy::Duplicate_WithLocalVals(engine::Transform& sample, engine::Transform* newParent,
                                                  bool isEmpty) {
    engine::GameObject* made = isEmpty ? engine::GameObject::Create(sample.gameObject().name)
                                       : engine::Instantiate(sample.gameObject());
    made->name = sample.gameObject().name;
    engine::Transform& t = made->transform();
    t.SetParent(newParent, true);
    t.SetLocalPosition(sample.localPosition());
    t.SetLocalRotation(sample.localRotation());
    return &t;
}

void Handy::SetParent_WithSameLocals(engine::Transform& node, engine::Transform* newParent) {
    engine::Vector3 p = node.localPosition();
    engine::Quaternion r = node.localRotation();
    node.SetParent(newParent, true);
    node.SetLocalPosition(p);
    node.SetLocalRotation(r);
}

void Handy::SetParentWithLocalsLikeAnother(engine::Transform& node, engine::Transform* newParent,
                                           const engine::Transform& sample) {
    node.SetParent(newParent, true);
    node.SetLocalPosition(sample.localPosition());
    node.SetLocalRotation(sample.localRotation());
}

std::vector<engine::Component*>& Handy::trlist() { return SharedList(); }

std::vector<engine::Component*>& Handy::CollectAll(
    engine::Transform& root, bool getRoot,
    const std::function<engine::Component*(engine::GameObject&)>& pick) {
    (void)kResetRegistered;
    auto& out = SharedList();
    out.clear();
    if (getRoot)
        Collect(root, pick, out);
    else
        for (engine::Transform* child : root.children()) Collect(*child, pick, out);
    return out;
}

void Handy::DoAfter(engine::Component* owner, std::function<void()> action, float delay,
                    std::function<bool()> shouldWait) {
    engine::Ref<engine::Component> ref(owner);
    if (!ref || !owner->gameObject().activeSelf()) return;
    owner->StartRoutine(DoAfterRoutine(std::move(action), delay, std::move(shouldWait)));
}

void Handy::SetHorizontalSpinByVelocity(engine::Rigidbody& body, engine::Vector3 velocity, float mult) {
    body.angularVelocity = engine::Vector3(velocity.z * mult, body.angularVelocity.y, velocity.x * mult);
}

float Handy::EvaluatePerformance(float progress, float overcutRatio, float completionDilution,
                                 float unreachableRatio) {
    float o = overcutRatio / (1.0f - unreachableRatio);
    float rest = 1.0f - progress / completionDilution;
    float p = (1.0f - rest * rest) * (1.0f - engine::Mathf::Clamp01(o));
    return engine::Mathf::Clamp01(p);
}

float Handy::DisplayValueOfSatisFection(float performance, float SATISFACTION_MIDPOINT, float grace) {
    float m = SATISFACTION_MIDPOINT;
    float a = performance > m ? ((performance - m) / (1.0f - m) + 1.0f) * 0.5f : performance * 0.5f / m;
    return a > 1.0f - grace ? 1.0f : a;
}

void Handy::DrawArcYaxis(engine::Vector3, engine::Vector3, float, float, int, engine::Color, engine::Color) {}
void Handy::DrawDiscYaxis(engine::Vector3 position, float radius, int divisions, engine::Color fill,
                          engine::Color border) {
    DrawArcYaxis(position, engine::Vector3::forward(), radius, 360.0f, divisions, fill, border);
}
void Handy::DrawSight(const engine::Transform& node, float range, float angle, engine::Color color,
                      int divisions) {
    DrawArcYaxis(node.position(), node.forward(), range, angle, divisions, color, engine::Color::clear());
}

}  // namespace ZELK
