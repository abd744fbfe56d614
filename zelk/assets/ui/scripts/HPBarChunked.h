#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "zelk/assets/ui/scripts/HPChunk.h"

namespace ZELK {

// A health bar split into chunks of MAX_HP_PER_CHUNK health, each its own filled block inside the
// frame, with thin separators between them. Chunks and separators are pooled copies of whiteSquareGO.
// The inherited `name` is the prefix of the chunk names.
class HPBarChunked : public engine::Component {
public:
    static constexpr int MAX_HP_PER_CHUNK = 50;
    // Most chunks a bar is split into; a larger maximum shows an empty frame.
    static constexpr int kMaxChunks = 100000;

    float testHP = 0;
    float testMaxHP = 0;
    bool hideNumber = true;
    engine::PrefabRef whiteSquareGO;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> rootImage;
    engine::Color chunkColor;
    engine::Vector2 padding{5, 5};
    engine::Color chunkSeperatorColor;
    float chunkSeperatorWidth = 0;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("testHP", testHP);
        v("testMaxHP", testMaxHP);
        v("hideNumber", hideNumber);
        v("whiteSquareGO", whiteSquareGO);
        v("text", text);
        v("rootImage", rootImage);
        v("chunkColor", chunkColor);
        v("padding", padding);
        v("chunkSeperatorColor", chunkSeperatorColor);
        v("chunkSeperatorWidth", chunkSeperatorWidth);
    }

    int chunkCount = 0;
    float lastChunkHP = 0;  // health of the last, partial chunk; 0 when the maximum is a multiple
    float widthPerHP = 0;   // interface units per health point
    float lastMaxHp = -1;   // the maximum the layout was built for; -1: none
    std::vector<HPChunk> chunks;
    std::vector<engine::Ref<engine::Image>> seperator;

    void InitializeMaxHP(float maxHP, engine::Color barColor);
    // Rebuilds the layout when the maximum changed, then fills the chunks in order.
    void LoadValue(float currentHP, float maxHP);
    void SetActive(bool active);
    // Returns every chunk and separator to the pool; the next LoadValue builds the layout anew.
    void Reset();

private:
    engine::Image* TakeSquare();
};

}  // namespace ZELK
