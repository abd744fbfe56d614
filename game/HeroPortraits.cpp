#include "game/HeroPortraits.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelSnapshot.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture2D.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitVisualController.h"

ENGINE_COMPONENT(HeroPortraits);

namespace {
// The four team colours a look is dressed in: base, dark, light, wall.
using TeamColours = std::vector<engine::Color>;

TeamColours ColoursOf(const TeamController* team) {
    TeamColours out;
    if (!team) return out;
    for (const auto& m : team->teamMatSamples) out.push_back(m ? m->color : engine::Color::white());
    return out;
}

// Draws the look in the team's colours, as UnitVisualController dresses it in the field.
std::shared_ptr<engine::Texture2D> Draw(const engine::PrefabRef& look, const TeamColours& colours,
                                        const engine::ModelSnapshot::Options& options) {
    engine::GameObject* root = look.get();
    if (!root) return nullptr;
    std::map<const engine::Renderer*, size_t> group;
    if (auto* visuals = root->GetComponentInChildren<UnitVisualController>(true)) {
        const std::vector<engine::Ref<engine::Renderer>>* lists[] = {
            &visuals->baseColorRends, &visuals->darkColorRends, &visuals->lightColorRends,
            &visuals->wallColorRends};
        for (size_t g = 0; g < 4; ++g)
            for (const auto& r : *lists[g])
                if (r) group[r.get()] = g;
    }
    return engine::ModelSnapshot::Draw(*root, options, [&](const engine::MeshRenderer& r, engine::Color own) {
        auto found = group.find(&r);
        return found != group.end() && found->second < colours.size() ? colours[found->second] : own;
    });
}
}  // namespace

void HeroPortraits::Start() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    for (size_t i = 0; i < gc->allHeroProfiles.size(); ++i)
        if (const CombatProfile* p = gc->allHeroProfiles[i].get()) RegisterFor(*p, static_cast<int>(i));
}

void HeroPortraits::RegisterFor(const CombatProfile& profile, int heroIndex) {
    GameController* gc = GameController::Instance();
    engine::GameObject* heroTemplate = gc->baseHeroTemplate.get();
    HeroController* hero = heroTemplate ? heroTemplate->GetComponent<HeroController>() : nullptr;
    if (!hero || heroIndex >= static_cast<int>(hero->visualObjects.size())) return;
    engine::PrefabRef look = hero->visualObjects[static_cast<size_t>(heroIndex)];
    engine::ModelSnapshot::Options round;
    round.size = portraitSize;
    round.visibleFraction = portraitShare;
    round.circle = true;
    round.margin = 0.06f;
    engine::ModelSnapshot::Options whole;
    whole.size = fullBodySize;
    whole.outline = 3.0f;
    whole.margin = 0.04f;
    TeamColours blue = ColoursOf(gc->blueTeam.get()), red = ColoursOf(gc->redTeam.get());
    auto add = [&](const std::string& name, TeamColours colours, engine::ModelSnapshot::Options o) {
        if (name.empty()) return;
        engine::PictureCache::RegisterMaker(name, [look, colours, o] { return Draw(look, colours, o); });
    };
    add(profile.Blue, blue, round);
    add(profile.Red, red, round);
    add(profile.FullBody, blue, whole);
}
