#include "engine/navigation/NavigationService.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine::internal {

ENGINE_SERVICE(NavigationService, 200);

NavigationService::NavigationService(Application&) {}
NavigationService::~NavigationService() = default;

NavigationService* NavigationService::Current() {
    Application* app = Application::CurrentOrNull();
    return app ? app->GetService<NavigationService>() : nullptr;
}

void NavigationService::SetSurfaceMesh(NavMeshSurface& surface, std::shared_ptr<const NavMeshData> mesh) {
    std::erase_if(surfaces_, [&](const SurfaceMesh& s) { return s.surface.get() == &surface || !s.surface; });
    surfaces_.push_back({&surface, std::move(mesh)});
    UseLatestMesh();
}

void NavigationService::SurfaceMeshChanged(NavMeshSurface& surface) {
    for (const SurfaceMesh& s : surfaces_)
        if (s.surface.get() == &surface && s.mesh == crowd_.navMesh()) crowd_.TilesReplaced();
}

void NavigationService::RemoveSurface(NavMeshSurface& surface) {
    const size_t before = surfaces_.size();
    std::erase_if(surfaces_, [&](const SurfaceMesh& s) { return s.surface.get() == &surface || !s.surface; });
    if (surfaces_.size() != before) UseLatestMesh();
}

void NavigationService::UseLatestMesh() {
    std::shared_ptr<const NavMeshData> latest = surfaces_.empty() ? nullptr : surfaces_.back().mesh;
    if (latest != crowd_.navMesh()) crowd_.SetNavMesh(std::move(latest));
}

void NavigationService::AddAgent(NavMeshAgent& agent) { agents_.push_back(&agent); }

void NavigationService::RemoveAgent(NavMeshAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return a.get() == &agent || !a; });
}

void NavigationService::BeforeUpdate() {
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    for (const Ref<NavMeshAgent>& a : agents_)
        if (NavMeshAgent* agent = a.get()) agent->BeforeStep(crowd_);
    const float dt = Time::deltaTime();
    crowd_.Update(dt);
    for (const Ref<NavMeshAgent>& a : agents_)
        if (NavMeshAgent* agent = a.get()) agent->AfterStep(crowd_, dt);
}

}  // namespace engine::internal
