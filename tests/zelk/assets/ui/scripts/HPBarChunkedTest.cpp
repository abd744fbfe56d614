#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "zelk/assets/ui/scripts/HPBarChunked.h"
#include "zelk/gameplay/services/Pool.h"

using namespace engine;
using ZELK::HPBarChunked;
using ZELK::Pool;

namespace {
class ChunkedBar : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // A world-space bar, 130 x 20 units, as units carry it.
        GameObject* go = GameObject::Create("HPBar");
        go->AddComponent<RectTransform>()->SetSizeDelta({130, 20});
        go->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        frame = go->AddComponent<Image>();
        number = GameObject::Create("Number", &go->transform())->AddComponent<Text>();
        bar = go->AddComponent<HPBarChunked>();
        bar->name = "Minion";
        bar->whiteSquareGO = PrefabRef::Load("templates/white_square.json");
        bar->rootImage = frame;
        bar->text = number;
        bar->chunkSeperatorWidth = 2;
        bar->chunkSeperatorColor = Color::black();
    }
    static Rect Placed(const Ref<Image>& image) { return image->rectTransform()->canvasRect(); }

    Image* frame = nullptr;
    Text* number = nullptr;
    HPBarChunked* bar = nullptr;
};

void ExpectRect(const Rect& a, const Rect& e, const std::string& what) {
    EXPECT_NEAR(a.x, e.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, e.y, 1e-3f) << what;
    EXPECT_NEAR(a.width, e.width, 1e-3f) << what;
    EXPECT_NEAR(a.height, e.height, 1e-3f) << what;
}
}  // namespace

TEST_F(ChunkedBar, MaximumSplitsIntoChunksOfFiftyWithSeparatorsBetween) {
    struct Case {
        float maxHP;
        std::vector<float> chunkMax;
        std::vector<Rect> chunkRects;  // in the frame's units, centred on the frame
        std::vector<float> separatorX;
    };
    // The frame spans x -65 ... 65 and y -10 ... 10; 5 units of padding leave 120 for the chunks.
    const Case cases[] = {
        {120, {50, 50, 20}, {{-60, -5, 50, 10}, {-10, -5, 50, 10}, {40, -5, 20, 10}}, {-15, 35}},
        {100, {50, 50}, {{-60, -5, 60, 10}, {0, -5, 60, 10}}, {-5}},
        {30, {30}, {{-60, -5, 120, 10}}, {}},
    };
    for (const Case& c : cases) {
        std::string what = "max " + std::to_string(static_cast<int>(c.maxHP));
        bar->InitializeMaxHP(c.maxHP, Color::red());
        EXPECT_EQ(bar->chunkCount, static_cast<int>(c.chunkMax.size())) << what;
        EXPECT_FLOAT_EQ(bar->lastChunkHP, c.maxHP == 120 ? 20 : (c.maxHP == 30 ? 30 : 0)) << what;
        ASSERT_EQ(bar->chunks.size(), c.chunkMax.size()) << what;
        for (size_t i = 0; i < c.chunkMax.size(); ++i) {
            const auto& chunk = bar->chunks[i];
            EXPECT_EQ(chunk.maxValue, c.chunkMax[i]) << what;
            EXPECT_EQ(chunk.name, "Minion_chnk_" + std::to_string(i)) << what;
            EXPECT_EQ(chunk.image->gameObject().name, chunk.name) << what;
            EXPECT_EQ(chunk.image->color, Color::red()) << what;
            EXPECT_EQ(chunk.image->imageType, Image::Type::Filled) << what;
            EXPECT_EQ(chunk.image->fillMethod, Image::FillMethod::Horizontal) << what;
            ExpectRect(Placed(chunk.image), c.chunkRects[i], what + " chunk " + std::to_string(i));
        }
        ASSERT_EQ(bar->seperator.size(), c.separatorX.size()) << what;
        for (size_t j = 0; j < c.separatorX.size(); ++j) {
            EXPECT_EQ(bar->seperator[j]->gameObject().name, "seperator");
            EXPECT_EQ(bar->seperator[j]->color, Color::black());
            ExpectRect(Placed(bar->seperator[j]), {c.separatorX[j], -10, 2, 20}, what + " separator");
        }
    }
}

TEST_F(ChunkedBar, ChunksFillInOrderUpToTheCurrentHealth) {
    struct Case {
        float hp;
        std::vector<float> held;
    };
    const Case cases[] = {
        {75, {50, 25, 0}},   {120, {50, 50, 20}}, {100, {50, 50, 0}},
        {110, {50, 50, 10}}, {0, {0, 0, 0}},      {-5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        bar->LoadValue(c.hp, 120);
        ASSERT_EQ(bar->chunks.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(bar->chunks[i].value, c.held[i]) << c.hp << " chunk " << i;
            EXPECT_FLOAT_EQ(bar->chunks[i].image->fillAmount, c.held[i] / bar->chunks[i].maxValue) << c.hp;
        }
    }
}

TEST_F(ChunkedBar, ANewMaximumRebuildsTheLayoutWithPooledSquares) {
    bar->LoadValue(120, 120);
    EXPECT_EQ(bar->lastMaxHp, 120);
    GameObject& square = *bar->whiteSquareGO.get();
    bar->LoadValue(30, 30);
    EXPECT_EQ(bar->chunks.size(), 1u);
    EXPECT_TRUE(bar->seperator.empty());
    EXPECT_EQ(Pool::ReleasedCount(square), 4) << "two chunks and two separators went back";
    bar->LoadValue(60, 120);
    EXPECT_EQ(bar->chunks.size(), 3u);
    EXPECT_EQ(Pool::ReleasedCount(square), 0) << "rebuilt from the released copies";
    EXPECT_EQ(bar->chunks[1].value, 10);
    EXPECT_EQ(bar->chunks[2].image->imageType, Image::Type::Filled);
    for (auto& s : bar->seperator)
        EXPECT_EQ(s->imageType, Image::Type::Simple) << "a reused chunk is drawn whole";
}

TEST_F(ChunkedBar, TheSameMaximumKeepsTheLayout) {
    bar->LoadValue(120, 120);
    Image* first = bar->chunks[0].image.get();
    first->color = Color::blue();
    bar->LoadValue(80, 120);
    EXPECT_EQ(bar->chunks[0].image.get(), first);
    EXPECT_EQ(first->color, Color::blue()) << "not laid out again";
}

TEST_F(ChunkedBar, NumberShowsTheRoundedHealthUnlessHidden) {
    number->text = "untouched";
    bar->LoadValue(75.4f, 120);
    EXPECT_EQ(number->text, "untouched");
    bar->hideNumber = false;
    bar->LoadValue(75.4f, 120);
    EXPECT_EQ(number->text, "75");
}

TEST_F(ChunkedBar, SetActiveShowsTheFrameAndTheNumberOnlyWhenNotHidden) {
    bar->SetActive(false);
    EXPECT_FALSE(frame->gameObject().activeSelf());
    EXPECT_FALSE(number->gameObject().activeSelf());
    bar->SetActive(true);
    EXPECT_TRUE(frame->gameObject().activeSelf());
    EXPECT_FALSE(number->gameObject().activeSelf()) << "hideNumber";
    bar->hideNumber = false;
    bar->SetActive(true);
    EXPECT_TRUE(number->gameObject().activeSelf());
}

TEST_F(ChunkedBar, ResetReturnsEverythingAndTheNextLoadRebuilds) {
    bar->LoadValue(120, 120);
    GameObject& square = *bar->whiteSquareGO.get();
    std::vector<GameObject*> used;
    for (auto& c : bar->chunks) used.push_back(&c.image->gameObject());
    bar->Reset();
    EXPECT_TRUE(bar->chunks.empty());
    EXPECT_TRUE(bar->seperator.empty());
    EXPECT_EQ(bar->lastMaxHp, -1);
    EXPECT_EQ(Pool::ReleasedCount(square), 5);
    for (GameObject* g : used) EXPECT_FALSE(g->activeSelf());
    bar->LoadValue(120, 120);
    EXPECT_EQ(bar->chunks.size(), 3u);
    EXPECT_TRUE(bar->chunks[0].image->gameObject().activeSelf());
}
