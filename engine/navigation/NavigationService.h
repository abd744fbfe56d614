#pragma once
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavCrowd.h"

namespace engine {
class NavMeshAgent;
class NavMeshSurface;
}  // namespace engine

namespace engine::internal {

// The navmesh in use and the crowd on it. Before every Update it steps the crowd by the scaled frame
// time and moves the agents' objects. Of several enabled surfaces the one baked or enabled last wins.
class NavigationService : public Service {
public:
    explicit NavigationService(Application& app);
    ~NavigationService() override;

    // The running Application's service; null when none runs.
    static NavigationService* Current();

    NavCrowd& crowd() { return crowd_; }
    void SetSurfaceMesh(NavMeshSurface& surface, std::shared_ptr<const NavMeshData> mesh);
    // The surface's mesh had tiles baked again in place; the crowd keeps its agents on it.
    void SurfaceMeshChanged(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    void BeforeUpdate() override;

private:
    void UseLatestMesh();

    struct SurfaceMesh {
        Ref<NavMeshSurface> surface;
        std::shared_ptr<const NavMeshData> mesh;
    };
    std::vector<SurfaceMesh> surfaces_;
    std::vector<Ref<NavMeshAgent>> agents_;
    NavCrowd crowd_;
};

}  // namespace engine::internal
