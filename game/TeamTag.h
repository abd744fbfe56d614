#pragma once
#include "engine/core/Component.h"
#include "game/TeamID.h"

// Marks a unit's scene object with its team.
class TeamTag : public engine::Component {
public:
    TeamID teamID = TeamID::BLUE;
    template <class V>
    void Fields(V& v) {
        v("teamID", teamID);
    }
};
