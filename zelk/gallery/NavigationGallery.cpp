#include "zelk/gallery/NavigationGallery.h"

#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "zelk/gameplay/navigation/AgentMover.h"
#include "zelk/gameplay/navigation/AgentTunnelLinker.h"

namespace ZELK {

void NavigationGallery::Start() {
    if (engine::NavMeshSurface* s = surface.get()) s->BuildNavMesh();
    grid.Init(transform());
    DrawGrid();
    engine::Ref<NavigationGallery> self = this;
    if (AgentTunnelLinker* link = tunnel.get()) {
        link->onLinkStart.Add([] { engine::Log::Info("navigation: the tunnel takes the walker over"); });
        link->onLinkEnd.Add([self] {
            NavigationGallery* g = self.get();
            AgentMover* mover = g ? g->walker.get() : nullptr;
            if (!mover) return;
            engine::Vector3 p = mover->transform().position();
            char line[96];
            std::snprintf(line, sizeof line, "navigation: the walker left the tunnel at (%.2f, %.2f)", p.x,
                          p.z);
            engine::Log::Info(line);
        });
    }
}

void NavigationGallery::DrawGrid() {
    // Plane meshes are 10 x 10: scale them down to a cell less the gap.
    engine::Vector3 tile((grid.cellDimension.x - cellGap) / 10, 1, (grid.cellDimension.y - cellGap) / 10);
    for (const GridCell2D& cell : grid.cellList) {
        auto* go = engine::GameObject::Create("Cell", &transform());
        go->transform().SetPosition(cell.position() + engine::Vector3(0, 0.02f, 0));
        go->transform().SetLocalScale(tile);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::MeshKind::Plane;
        r->castShadows = false;
        r->SetSharedMaterial(cell.IsOnBoundary() ? boundaryMaterial.get() : cellMaterial.get());
    }
}

void NavigationGallery::Update() {
    engine::Text* label = readout.get();
    AgentMover* mover = walker.get();
    if (!label || !mover) return;
    engine::Vector3 p = mover->transform().position();
    GridRowColumn at = grid.GetIndices(p);
    AgentTunnelLinker* link = tunnel.get();
    const char* route =
        !link || !link->jobDone() ? "waiting" : (link->inMovementTransition ? "walking" : "done");
    char text[256];
    std::snprintf(text, sizeof text, "Walker: (%.1f, %.1f)  cell (%d, %d)\nTunnel route: %s\nDrag input: %s",
                  p.x, p.z, at.column, at.row, route, mover->registered() ? "on" : "off");
    label->text = text;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::NavigationGallery);
