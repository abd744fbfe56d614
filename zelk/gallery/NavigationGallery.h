#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "zelk/gameplay/navigation/Grid2D.h"

namespace ZELK {

class AgentMover;
class AgentTunnelLinker;

// The agent navigation gallery: bakes the navmesh, lays its grid over the ground and draws every cell
// (boundary cells in their own material), and writes where the walker is and what the tunnel does.
// Logs when the route starts and where the walker leaves it.
class NavigationGallery : public engine::Component {
public:
    engine::Ref<engine::NavMeshSurface> surface;
    Grid2D grid;
    engine::AssetRef<engine::Material> cellMaterial;
    engine::AssetRef<engine::Material> boundaryMaterial;
    float cellGap = 0.15f;  // [world units] left between drawn cells
    engine::Ref<AgentMover> walker;
    engine::Ref<AgentTunnelLinker> tunnel;
    engine::Ref<engine::Text> readout;

    template <class V>
    void Fields(V& v) {
        v("surface", surface);
        v("grid", grid);
        v("cellMaterial", cellMaterial);
        v("boundaryMaterial", boundaryMaterial);
        v("cellGap", cellGap);
        v("walker", walker);
        v("tunnel", tunnel);
        v("readout", readout);
    }

    void Start() override;
    void Update() override;

private:
    void DrawGrid();
};

}  // namespace ZELK
