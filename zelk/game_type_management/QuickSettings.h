#pragma once
#include "engine/core/Asset.h"

namespace ZELK {

// Editor-time options of the toolkit; in the game its switches always read false.
class QuickSettings : public engine::Asset {
public:
    bool showEjectLog = false;
    bool drawDebugRays = false;

    bool editorPaintMode() const { return false; }
    bool decorationSharedMaterial() const { return false; }
    bool enableSampleInMainView() const { return false; }

    template <class V>
    void Fields(V& v) {
        v("_decorationSharedMaterial", _decorationSharedMaterial);
        v("_paintModeEnabled", _paintModeEnabled);
        v("enableSampleInMain", enableSampleInMain);
        v("showEjectLog", showEjectLog);
        v("drawDebugRays", drawDebugRays);
    }

private:
    bool _decorationSharedMaterial = false;
    bool _paintModeEnabled = false;
    bool enableSampleInMain = false;
};

}  // namespace ZELK
