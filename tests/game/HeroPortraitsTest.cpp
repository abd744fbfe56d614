/*
 * Checks that the portrait maker produces a blue, a red and a full body picture for each hero
 * profile. The fixture loads the hero template, the profiles and the team materials, adds the
 * maker and wakes the level, all before the test body starts. The test then fetches the finished
 * pictures from the picture cache and compares their colours.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture2D.h"
#include "game/Battle.h"
#include "game/HeroPortraits.h"

namespace {

// The game's three heroes and both teams' colours, with the portrait maker in the level.
class HeroPictures : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        gc->baseHeroTemplate = engine::PrefabRef::Load("templates/units/hero.json");
        for (const char* hero : {"robin", "merlin", "arthur"})
            gc->allHeroProfiles.emplace_back(
                engine::LoadAsset<CombatProfile>(std::string("profiles/") + hero + ".json"));
        // Each team gets its four shades in the same order, base, dark, light, wall, so an index
        // means the same shade on both sides.
        for (auto [team, name] : {std::pair{blue, "blue"}, std::pair{red, "red"}})
            for (const char* shade : {"base", "dark", "light", "wall"})
                team->teamMatSamples.emplace_back(engine::LoadAsset<engine::Material>(
                    std::string("materials/") + name + "_" + shade + ".json"));
        auto* maker =
            engine::GameObject::Create("Portraits", &level->transform())->AddComponent<HeroPortraits>();
        // Small pictures of 64 x 64, or 4096 pixels, which the minimum counts in the test are
        // scaled to.
        maker->portraitSize = 64;
        maker->fullBodySize = 64;
        // Comes last, because the maker needs the profiles, template and materials when it starts.
        Wake();
    }
    struct Tally {
        int bluish = 0, reddish = 0, shown = 0;
    };
    // Skips mostly transparent pixels, then sorts by the gap between channels. Red 200, green 150,
    // blue 100 counts as reddish; with green at 170 it does not, which keeps orange and yellow
    // tones out.
    static Tally Count(const engine::Texture2D& t) {
        Tally n;
        for (const auto& p : t.GetPixels()) {
            if (p.a < 200) continue;
            ++n.shown;
            if (p.b > p.r + 60) ++n.bluish;
            if (p.r > p.b + 60 && p.r > p.g + 40) ++n.reddish;
        }
        return n;
    }
};

TEST_F(HeroPictures, EveryHeroGetsRoundPortraitsInBothTeamsColoursAndAFullBodyPicture) {
    for (const auto& profile : gc->allHeroProfiles) {
        auto blueOne = engine::PictureCache::Get(profile->Blue);
        auto redOne = engine::PictureCache::Get(profile->Red);
        auto whole = engine::PictureCache::Get(profile->FullBody);
        ASSERT_TRUE(blueOne && redOne && whole) << profile->unitTitle;
        EXPECT_EQ(blueOne->GetPixel(0, 0).a, 0) << "a round portrait leaves its corners clear";
        Tally b = Count(*blueOne), r = Count(*redOne);
        EXPECT_GT(b.shown, 600) << profile->unitTitle;
        // The two portraits are compared with each other and not with a fixed number, since a
        // hero's own clothes and skin add blue or red to both.
        EXPECT_GT(b.bluish, r.bluish) << profile->unitTitle;
        EXPECT_GT(r.reddish, b.reddish) << profile->unitTitle;
        EXPECT_GT(Count(*whole).shown, 300) << profile->unitTitle;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Picture"), 0);
}

}  // namespace
