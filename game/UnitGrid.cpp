#include "game/UnitGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/units/controllers/UnitController.h"

namespace {
// About an aggro range: a typical question looks at a few cells.
constexpr float kCellSize = 6.0f;
// Float rounding in the callers' distance tests must never drop a unit the grid should have offered.
constexpr float kSlack = 0.05f;
// Units that moved since the build are looked for this much wider, along either ground axis, rather
// than bucketed again every frame; once one has strayed further the grid is built anew. [m]
constexpr float kMostDrift = 1.5f;
}  // namespace

void UnitGrid::Refresh(const std::vector<engine::Ref<UnitController>>& roster, int joined, int died) {
    const uint64_t moves = engine::Transform::trackedMoves();
    const bool sameRoster = built_ && joined == joined_ && died == died_ && roster.size() == rosterSize_ &&
                            roster.data() == rosterData_;
    if (sameRoster && moves == moves_) return;
    if (sameRoster && Drifted()) {
        moves_ = moves;
        return;
    }
    built_ = true;
    ++builds_;
    moves_ = moves;
    joined_ = joined;
    died_ = died;
    rosterSize_ = roster.size();
    rosterData_ = roster.data();
    entries_.clear();
    points_.clear();
    heroes_.clear();
    structures_.clear();
    maxUnitSize_ = 0.0f;
    drift_ = 0.0f;
    finite_ = true;
    for (const auto& ref : roster) {
        UnitController* u = ref.get();
        if (!u) continue;
        const uint32_t at = static_cast<uint32_t>(entries_.size());
        engine::Vector3 p = u->transform().position();
        entries_.push_back({ref, p});
        points_.push_back(p);
        finite_ = finite_ && std::isfinite(p.x) && std::isfinite(p.z);
        if (u->isHero()) heroes_.push_back(at);
        if (u->isStructure) structures_.push_back(at);
        maxUnitSize_ = std::max(maxUnitSize_, u->unitSize());
    }
    grid_.Build(points_, kCellSize);
    // A query returns at most every unit; growing to that now keeps queries from allocating.
    near_.reserve(entries_.size());
}

bool UnitGrid::Drifted() {
    float drift = 0.0f, widest = 0.0f;
    for (const Entry& e : entries_) {
        const UnitController* u = e.unit.get();
        if (!u) continue;
        const engine::Vector3 p = u->transform().position();
        const float dx = std::fabs(p.x - e.position.x), dz = std::fabs(p.z - e.position.z);
        if (!(dx <= kMostDrift && dz <= kMostDrift)) return false;  // NaN too
        drift = std::max({drift, dx, dz});
        widest = std::max(widest, u->unitSize());
    }
    drift_ = drift;
    maxUnitSize_ = widest;
    return true;
}

const std::vector<uint32_t>& UnitGrid::Near(engine::Vector3 pos, float radius) {
    if (std::isnan(radius) || std::isnan(pos.x) || std::isnan(pos.z)) {
        // No place to look around: offer everyone and let the caller's own test decide.
        near_.resize(entries_.size());
        for (size_t i = 0; i < near_.size(); ++i) near_[i] = static_cast<uint32_t>(i);
        return near_;
    }
    grid_.Candidates(pos, radius + std::fabs(radius) * 1e-3f + kSlack + drift_, near_);
    return near_;
}

float UnitGrid::GroundClearance(engine::Vector3 pos, float window) const {
    // Every kept position within `window` along both axes lies in a visited cell.
    float nearest = window;
    grid_.ForEachCandidate(pos, window, [&](uint32_t i) {
        const float dx = points_[i].x - pos.x, dz = points_[i].z - pos.z;
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    });
    return nearest;
}
