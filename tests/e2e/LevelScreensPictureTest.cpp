#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/HeroSelection.h"
#include "game/HeroSelectionButton.h"
#include "game/MatchRunner.h"
#include "game/MatchUpUnit.h"
#include "game/UIMan.h"
#include "game/UpgradePanelManager.h"
#include "game/UpgradeUIItem.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/PlayerHeroInput.h"
#include "support/TestFolder.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
using engine::Rect;
using engine::Texture2D;
using ZELK::GameState;
using ZELK::GameStateManager;

struct Size {
    int width, height;
};

// The first main level on a portrait screen, pictured offscreen at four moments: the hero selection, the
// matchmaking, play with the upgrade cards dealt, and the success screen. Each picture is checked where the
// screen's parts are: buttons in their colour, text in their boxes, everything on the screen and, on a
// tall screen, clear of the notch and the gesture bar.
class ScreenPictures : public ::testing::TestWithParam<Size> {
protected:
    static constexpr int kSafeMargin = 64;  // [px] kept free at the top and bottom of a 9:20 screen

    void SetUp() override {
        size = GetParam();
        dir = TestFolder("lanesiege-pictures-" + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
        std::filesystem::remove_all(dir);
        engine::ApplicationOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.screenWidth = size.width;
        o.screenHeight = size.height;
        app = std::make_unique<engine::Application>(o);
        MatchRunner::Options run;
        run.levelIndex = 4;
        std::string error;
        ASSERT_TRUE(MatchRunner::Load(*app, run, &error)) << error;
        app->Step();
        ui = UIMan::Instance();
        ASSERT_TRUE(ui);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dir);
    }

    // The frame drawn offscreen, as the player would see it.
    std::shared_ptr<Texture2D> Picture() {
        auto& render = engine::RenderService::Current();
        engine::WindowOptions w;
        w.offscreen = true;
        w.width = size.width;
        w.height = size.height;
        std::string why;
        if (!render.OpenWindow(w, &why)) return nullptr;
        std::string path = (dir / "shot.png").string();
        render.SaveScreenshot(path);
        app->Step();
        render.CloseWindow();
        return Texture2D::LoadFromFile(path);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Step();
    }

    static Rect On(const engine::Component* c) {
        engine::Rect r;
        auto* rt = c ? c->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_TRUE(rt && rt->TryGetScreenRect(r));
        return r;
    }
    // The share of pixels in the middle of a rectangle within `tolerance` of a colour.
    static float ShareOf(const Texture2D& t, Rect r, int red, int green, int blue, int tolerance = 14) {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(r.y + r.height * 0.2f); y < static_cast<int>(r.y + r.height * 0.8f);
             ++y)
            for (int x = static_cast<int>(r.x + r.width * 0.1f); x < static_cast<int>(r.x + r.width * 0.9f);
                 ++x) {
                Texture2D::Pixel p = t.GetPixel(x, y);
                ++all;
                if (std::abs(p.r - red) <= tolerance && std::abs(p.g - green) <= tolerance &&
                    std::abs(p.b - blue) <= tolerance)
                    ++hits;
            }
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    // Pixels of near-white text in a rectangle.
    static int TextPixels(const Texture2D& t, Rect r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Texture2D::Pixel p = t.GetPixel(x, y);
                if (p.r > 225 && p.g > 225 && p.b > 225) ++n;
            }
        return n;
    }
    // Every label with text and every button shown lies on the screen; on a tall screen, inside the margins.
    void ExpectAllOnScreen(const char* screen) {
        bool tall = size.height * 9 >= size.width * 19;
        float margin = tall ? static_cast<float>(kSafeMargin) : 0.0f;
        auto check = [&](const engine::Component& c, const std::string& what) {
            Rect r = On(&c);
            EXPECT_GE(r.x, -0.5f) << screen << ": " << what;
            EXPECT_LE(r.xMax(), size.width + 0.5f) << screen << ": " << what;
            EXPECT_GE(r.y, margin - 0.5f) << screen << ": " << what;
            EXPECT_LE(r.yMax(), size.height - margin + 0.5f) << screen << ": " << what;
        };
        for (engine::Text* t : ui->gameObject().GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) check(*t, t->gameObject().name + " \"" + t->text + "\"");
        // A button is where its picture is: a chosen hero card grows inside its slot.
        // A fingertip needs 48 px at 1080 wide, the same share of a narrower screen.
        const float fingertip = 48.0f * static_cast<float>(size.width) / 1080.0f;
        for (engine::Button* b : ui->gameObject().GetComponentsInChildren<engine::Button>())
            if (b->gameObject().name != "TapToStart" && b->target()) {
                check(*b->target(), b->gameObject().name);
                Rect r = On(b->target());
                EXPECT_GE(std::min(r.width, r.height), fingertip) << screen << ": " << b->gameObject().name;
            }
    }

    Size size{};
    engine::LogCapture log;
    std::filesystem::path dir;
    std::unique_ptr<engine::Application> app;
    UIMan* ui = nullptr;
};

TEST_P(ScreenPictures, SelectionMatchmakingCardsAndSuccessShowWhatTheyAreFor) {
    HeroSelection* selection = ui->SelectionScreen.get();
    ASSERT_TRUE(selection && selection->isActiveAndEnabled());
    std::shared_ptr<Texture2D> shot = Picture();
    if (!shot) GTEST_SKIP() << "no offscreen GL context";
    EXPECT_GT(ShareOf(*shot, On(selection->playbutton.get()), 250, 194, 56), 0.6f)
        << "the play button is gold";
    EXPECT_GT(TextPixels(*shot, On(ui->levelTitle.get())), 200) << "the level title is written";
    EXPECT_GT(TextPixels(*shot, On(selection->selectionButtons[0]->heroName.get())), 100)
        << "the hero's name";
    ExpectAllOnScreen("selection");

    selection->playbutton->onClick.Invoke();
    Frames(30);
    shot = Picture();
    ASSERT_TRUE(shot);
    EXPECT_GT(TextPixels(*shot, On(selection->LoadingText.get())), 300) << "\"Finding match...\"";
    MatchUpUnit& row = *selection->matchpairs[0].get();
    Rect you = On(row.blue.get());
    Rect ring = On(row.blue->transform().parent()->Find("Ring")->GetComponent<engine::RectTransform>());
    EXPECT_GT(TextPixels(*shot, On(row.bluename.get())), 50) << "the player's own name";
    EXPECT_GT(
        ShareOf(*shot, {ring.center().x - 10, you.yMax(), 20, ring.yMax() - you.yMax()}, 51, 115, 242, 20),
        0.6f)
        << "the player's portrait sits in a blue ring";
    ExpectAllOnScreen("matchmaking");

    for (int i = 0; i < 400 && GameStateManager::State() != GameState::Game; ++i) app->Step();
    ASSERT_EQ(GameStateManager::State(), GameState::Game);
    HeroController* hero = PlayerHeroInput::Instance()->GetComponent<HeroController>();
    hero->EarnCoins(20);
    UpgradePanelManager* panel = UpgradePanelManager::Instance();
    for (int i = 0; i < 200 && !panel->IsOpen(); ++i) app->Step();
    ASSERT_TRUE(panel->IsOpen());
    Frames(30);  // the cards slide in on real time
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    shot = Picture();
    ASSERT_TRUE(shot);
    ASSERT_EQ(panel->upgradeUIItems.size(), 3u);
    for (const auto& ref : panel->upgradeUIItems) {
        UpgradeUIItem* card = ref.get();
        Rect r = On(card);
        EXPECT_GE(r.x, 0.0f) << "a card is cut off on the left";
        EXPECT_LE(r.xMax(), static_cast<float>(size.width)) << "a card is cut off on the right";
        EXPECT_GT(ShareOf(*shot, {r.x, r.y, r.width, r.height * 0.25f}, 41, 51, 77, 12), 0.5f)
            << "the card's face";
        EXPECT_GT(TextPixels(*shot, On(card->Name.get())), 60) << card->Name->text;
        EXPECT_LT(ShareOf(*shot, On(card->icon.get()), 25, 31, 46, 12), 0.9f)
            << "an icon is drawn on its disc";
    }
    ExpectAllOnScreen("upgrade cards");

    panel->upgradeUIItems[0]->purchaseButton->interactable = true;
    panel->upgradeUIItems[0]->purchaseButton->onClick.Invoke();
    GameStateManager::RequestSwitch(GameState::Success);
    for (int i = 0; i < 200 && !ui->successPanel->activeSelf(); ++i) app->Step();
    ASSERT_TRUE(ui->successPanel->activeSelf());
    Frames(20);
    shot = Picture();
    ASSERT_TRUE(shot);
    EXPECT_GT(ShareOf(*shot, On(ui->nextButton.get()), 250, 194, 56), 0.6f) << "the next button is gold";
    engine::Transform* banner = ui->successPanel->transform().Find("Banner");
    ASSERT_TRUE(banner);
    EXPECT_GT(ShareOf(*shot, On(banner->GetComponent<engine::RectTransform>()), 77, 199, 102, 14), 0.4f)
        << "a green banner";
    EXPECT_GT(TextPixels(*shot, On(banner->Find("Heading")->GetComponent<engine::Text>())), 400)
        << "\"Victory!\"";
    ExpectAllOnScreen("success");
}

INSTANTIATE_TEST_SUITE_P(LevelScreenPictures, ScreenPictures,
                         ::testing::Values(Size{540, 960}, Size{1080, 2400}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
