#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PointGrid.h"

class UnitController;

// One team's roster bucketed by place, for the team's "who is near" questions. Rebuilt by Refresh
// when the roster changed, or when its units (the team marks their transforms as move-tracked) have
// strayed far from where the last build put them; until then queries look wider by as far as they
// strayed. Answers match a scan of the roster in its order.
// Owned by its TeamController; pointers it hands out are valid until the roster next changes.
class UnitGrid {
public:
    struct Entry {
        engine::Ref<UnitController> unit;  // reads empty if the unit was destroyed since the build
        engine::Vector3 position;          // at the build; queries measure the unit where it is now
    };

    // Rebuilds when `roster` (with its join and death counts) or a tracked position changed.
    void Refresh(const std::vector<engine::Ref<UnitController>>& roster, int joined, int died);
    void Invalidate() { built_ = false; }

    // The roster's entries in its order (destroyed ones left out), and the positions in that list of
    // its heroes and structures.
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<uint32_t>& heroes() const { return heroes_; }
    const std::vector<uint32_t>& structures() const { return structures_; }
    // The widest unit radius in the roster [m].
    float maxUnitSize() const { return maxUnitSize_; }
    // Positions in entries() of the units that may lie within `radius` [m] of `pos`, ascending.
    const std::vector<uint32_t>& Near(engine::Vector3 pos, float radius);

    // How many times it was built; each build keeps new positions.
    uint64_t builds() const { return builds_; }
    // How far, at most, any unit is now from its kept position, along x or z [m].
    float drift() const { return drift_; }
    // Whether every kept position is a number.
    bool finite() const { return finite_; }
    // The distance on the ground from `pos` to the nearest kept position, or `window` [m] when none is
    // nearer.
    float GroundClearance(engine::Vector3 pos, float window) const;

private:
    // Since the build: true (and queries widened to match) while no unit strayed too far.
    bool Drifted();

    std::vector<Entry> entries_;
    std::vector<engine::Vector3> points_;
    std::vector<uint32_t> heroes_;
    std::vector<uint32_t> structures_;
    std::vector<uint32_t> near_;
    engine::PointGrid grid_;
    float maxUnitSize_ = 0.0f;
    float drift_ = 0.0f;  // the furthest any unit moved since the build, along x or z [m]
    bool built_ = false;
    bool finite_ = true;
    uint64_t builds_ = 0;
    uint64_t moves_ = 0;
    int joined_ = 0, died_ = 0;
    size_t rosterSize_ = 0;
    const void* rosterData_ = nullptr;
};
