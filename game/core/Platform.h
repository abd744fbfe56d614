#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class Transform;
class NavMeshAgent;
}  // namespace engine

// The few platform and toolkit calls the battle makes, gathered so each has one home.
namespace platform {

// Pooled creation and removal of template copies.
engine::GameObject* PoolInstantiate(const engine::PrefabRef& templ, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent = nullptr);
void PoolDestroy(engine::GameObject* obj);
// Releases obj to its pool after `seconds` of game time, unless it is gone by then; the delay is one of
// owner's delayed actions (the scheduler's own when owner is null), so it is dropped with owner.
void PoolDestroyAfter(engine::GameObject* obj, float seconds, engine::Component* owner);

// The nearest navigation-mesh point to p within maxDistance, over all areas; false when sampling fails.
bool SampleNavMesh(engine::Vector3 p, float maxDistance, engine::Vector3& out);

// Navigation agents and the level's navigation mesh.
bool AgentOnNavMesh(engine::NavMeshAgent& agent);
void AgentSetStopped(engine::NavMeshAgent& agent, bool stopped);
void AgentSetSpeeds(engine::NavMeshAgent& agent, float speed, float angularSpeed);
void AgentSetDestination(engine::NavMeshAgent& agent, engine::Vector3 destination);
engine::Vector3 AgentVelocity(const engine::NavMeshAgent& agent);
void AgentWarp(engine::NavMeshAgent& agent, engine::Vector3 position);
// Adds a surface to obj that bakes from the colliders on "Environment" and "BakeOnly", and bakes it.
engine::Component* AddNavMeshSurface(engine::GameObject& obj);
void BuildNavMesh(engine::Component* surface);

// baseValue x (1 + r), r uniform in [-fraction, fraction].
float Deviate(float baseValue, float deviationFraction);

// Gives the object and, with includeChildren, its whole subtree the named layer.
void SetLayer(engine::GameObject& obj, const std::string& layerName, bool includeChildren);

// Whether this frame is drawn: false in headless runs, until a screenshot opens an offscreen window.
bool FrameIsDrawn();
// The main camera; none (and a logged error) without one.
engine::Camera* MainCamera();
// The main camera's forward direction and rotation; world forward and identity without a camera.
engine::Vector3 MainCameraForward();
engine::Quaternion MainCameraRotation();

// The level manager's view of the current level.
bool LevelIsTutorial();
int MainGameContentIndex(int contentCount);
// The main-game level index: -1 during the tutorial levels.
int MainGameLevelIndex();

}  // namespace platform
