#pragma once
#include "engine/core/Component.h"

class CombatProfile;

// Gives every hero profile's pictures (Blue and Red round portraits, the FullBody picture) a maker that
// draws them from the hero's own model in its team's colours, the first time they are drawn. One per
// level scene, on the level's interface; the pictures stay for the whole run.
class HeroPortraits : public engine::Component {
public:
    int portraitSize = 256;      // [px, 16 .. 2048]
    int fullBodySize = 384;      // [px, 16 .. 2048]
    float portraitShare = 0.5f;  // [0.05 .. 1] the top share of the model a portrait shows

    template <class V>
    void Fields(V& v) {
        v("portraitSize", portraitSize);
        v("fullBodySize", fullBodySize);
        v("portraitShare", portraitShare);
    }

    void Start() override;

private:
    void RegisterFor(const CombatProfile& profile, int heroIndex);
};
