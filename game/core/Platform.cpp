#include "game/core/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "game/TutorialController.h"
#include "zelk/extensions/Centralizer.h"
#include "zelk/extensions/ComponentExtender.h"
#include "zelk/extensions/Handy.h"
#include "zelk/extensions/SceneObjectExtender.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/level_management/LevelMan.h"
#include "zelk/gameplay/services/Pool.h"

namespace platform {

engine::GameObject* PoolInstantiate(const engine::PrefabRef& templ, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent) {
    if (!templ) return nullptr;
    return ZELK::Pool::Instantiate(templ, position, rotation, parent);
}

void PoolDestroy(engine::GameObject* obj) {
    ZELK::Pool::Destroy(engine::Ref<engine::GameObject>(obj), false);
}

void PoolDestroyAfter(engine::GameObject* obj, float seconds, engine::Component* owner) {
    if (!obj) return;
    engine::Ref<engine::GameObject> ref(obj);
    auto release = [ref] {
        if (ref) PoolDestroy(ref.get());
    };
    if (owner)
        ZELK::ComponentExtender::Add_DelayedAct(owner, release, seconds);
    else
        ZELK::Centralizer::Add_DelayedAct(release, seconds, false);
}

// The search cost grows with the searched box, and the lane is small next to the distances the stances
// allow: widen the search step by step and stop at the first hit.
bool SampleNavMesh(engine::Vector3 p, float maxDistance, engine::Vector3& out) {
    engine::NavMeshHit hit;
    for (float r : {4.0f, 32.0f, 256.0f}) {
        if (r >= maxDistance) break;
        if (engine::NavMesh::SamplePosition(p, hit, r, engine::NavMesh::AllAreas)) {
            out = hit.position;
            return true;
        }
    }
    if (!engine::NavMesh::SamplePosition(p, hit, maxDistance, engine::NavMesh::AllAreas)) return false;
    out = hit.position;
    return true;
}

bool AgentOnNavMesh(engine::NavMeshAgent& agent) { return agent.isOnNavMesh(); }
void AgentSetStopped(engine::NavMeshAgent& agent, bool stopped) { agent.SetStopped(stopped); }
void AgentSetSpeeds(engine::NavMeshAgent& agent, float speed, float angularSpeed) {
    agent.speed = speed;
    agent.angularSpeed = angularSpeed;
}
void AgentSetDestination(engine::NavMeshAgent& agent, engine::Vector3 destination) {
    agent.SetDestination(destination);
}
engine::Vector3 AgentVelocity(const engine::NavMeshAgent& agent) { return agent.velocity(); }
void AgentWarp(engine::NavMeshAgent& agent, engine::Vector3 position) { agent.Warp(position); }

engine::Component* AddNavMeshSurface(engine::GameObject& obj) {
    auto* surface = obj.AddComponent<engine::NavMeshSurface>();
    if (!surface) return nullptr;
    surface->useGeometry = engine::NavMeshCollectGeometry::PhysicsColliders;
    surface->layerMask = engine::Layers::GetMask({"Environment", "BakeOnly"});
    // Half the agents' radius: the lane's walls and towers are plain boxes, so the finer default buys
    // nothing but a dearer bake and more, smaller polygons for every path to cross.
    surface->overrideVoxelSize = true;
    surface->voxelSize = surface->agentRadius * 0.5f;
    surface->BuildNavMesh();
    return surface;
}

void BuildNavMesh(engine::Component* surface) {
    if (auto* s = dynamic_cast<engine::NavMeshSurface*>(surface)) s->BuildNavMesh();
}

float Deviate(float baseValue, float deviationFraction) {
    return ZELK::Handy::Deviate(baseValue, deviationFraction);
}

void SetLayer(engine::GameObject& obj, const std::string& layerName, bool includeChildren) {
    ZELK::SceneObjectExtender::SetLayer(obj, layerName, includeChildren);
}

bool FrameIsDrawn() {
    engine::RenderService* render = engine::RenderService::CurrentOrNull();
    return render && render->hasWindow();
}

engine::Camera* MainCamera() { return ZELK::CamKeep::main(); }

engine::Vector3 MainCameraForward() {
    engine::Camera* cam = ZELK::CamKeep::main();
    return cam ? cam->transform().forward() : engine::Vector3::forward();
}

engine::Quaternion MainCameraRotation() {
    engine::Camera* cam = ZELK::CamKeep::main();
    return cam ? cam->transform().rotation() : engine::Quaternion::identity();
}

namespace {
ZELK::LevelMan* Manager() { return dynamic_cast<ZELK::LevelMan*>(ZELK::GameLevelManager::Instance()); }
}  // namespace

bool LevelIsTutorial() {
    if (ZELK::LevelMan* m = Manager()) return m->IsTutLevel();
    engine::Log::Warning("No LevelMan: the level's own tutorial switch decides the match-up");
    return TutorialController::IsTutLevel();
}

int MainGameContentIndex(int contentCount) {
    if (ZELK::LevelMan* m = Manager()) return m->GetMainGameContentIndex(contentCount);
    return 0;
}

int MainGameLevelIndex() {
    if (ZELK::LevelMan* m = Manager()) return m->GetMainGameLevelIndex();
    return -1;
}

}  // namespace platform
