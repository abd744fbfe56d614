#include "zelk/assets/ui/scripts/HPBarChunked.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "zelk/gameplay/services/Pool.h"

namespace ZELK {

ENGINE_COMPONENT(HPBarChunked);

namespace {
void Release(const engine::Ref<engine::Image>& image) {
    if (engine::Image* i = image.get()) Pool::Destroy(&i->gameObject(), false);
}
}  // namespace

engine::Image* HPBarChunked::TakeSquare() {
    engine::GameObject* copy = Pool::Instantiate(whiteSquareGO, &rootImage->transform());
    if (!copy) return nullptr;
    engine::Transform& t = copy->transform();
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalScale(engine::Vector3::one());
    return copy->GetComponent<engine::Image>();
}

void HPBarChunked::InitializeMaxHP(float maxHP, engine::Color barColor) {
    if (!rootImage) return;
    engine::RectTransform* frame = rootImage->rectTransform();
    engine::Rect frameRect = frame ? frame->rect() : engine::Rect();

    chunkColor = barColor;
    // A maximum that is not a positive number, or too large to split, shows an empty frame.
    const bool drawable = std::isfinite(maxHP) && maxHP > 0 &&
                          maxHP <= static_cast<float>(kMaxChunks) * static_cast<float>(MAX_HP_PER_CHUNK);
    chunkCount = drawable ? static_cast<int>(std::ceil(maxHP / MAX_HP_PER_CHUNK)) : 0;
    widthPerHP = drawable ? (frameRect.width - 2 * padding.x) / maxHP : 0.0f;
    lastChunkHP = drawable ? std::fmod(maxHP, static_cast<float>(MAX_HP_PER_CHUNK)) : 0.0f;

    while (static_cast<int>(chunks.size()) > chunkCount) {
        Release(chunks.back().image);
        chunks.pop_back();
    }
    while (static_cast<int>(chunks.size()) < chunkCount) {
        engine::Image* image = TakeSquare();
        if (image) {
            image->imageType = engine::Image::Type::Filled;
            image->fillMethod = engine::Image::FillMethod::Horizontal;
            image->fillOrigin = 0;
        }
        HPChunk chunk;
        chunk.image = image;
        chunks.push_back(chunk);
    }

    for (int i = 0; i < chunkCount; ++i) {
        HPChunk& chunk = chunks[static_cast<size_t>(i)];
        // In place: a bar back from its pool keeps the room its names had.
        chunk.name.assign(name);
        chunk.name += "_chnk_";
        chunk.name += std::to_string(i);
        float full =
            (i == chunkCount - 1 && lastChunkHP != 0) ? lastChunkHP : static_cast<float>(MAX_HP_PER_CHUNK);
        chunk.Load(full, full);
        engine::Image* image = chunk.image.get();
        if (!image) continue;
        image->gameObject().name = chunk.name;
        image->color = chunkColor;
        image->transform().SetLocalScale(engine::Vector3::one());
        if (engine::RectTransform* rt = image->rectTransform()) {
            rt->SetAnchors({0, 0.5f}, {0, 0.5f});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({chunk.maxValue * widthPerHP, frameRect.height - 2 * padding.y});
            rt->SetAnchoredPosition({padding.x + widthPerHP * MAX_HP_PER_CHUNK * static_cast<float>(i), 0});
        }
    }

    size_t wanted = static_cast<size_t>(std::max(chunkCount - 1, 0));
    while (seperator.size() > wanted) {
        Release(seperator.back());
        seperator.pop_back();
    }
    while (seperator.size() < wanted) {
        engine::Image* image = TakeSquare();
        if (image) {
            image->gameObject().name = "seperator";
            image->color = chunkSeperatorColor;
            // The copy may be a released chunk; a separator is always drawn whole.
            image->imageType = engine::Image::Type::Simple;
        }
        seperator.push_back(image);
    }
    for (size_t j = 0; j < seperator.size(); ++j) {
        engine::Image* image = seperator[j].get();
        if (!image) continue;
        image->transform().SetLocalScale(engine::Vector3::one());
        if (engine::RectTransform* rt = image->rectTransform()) {
            rt->SetAnchors({0, 0}, {0, 1});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({chunkSeperatorWidth, 0});
            rt->SetAnchoredPosition(
                {widthPerHP * static_cast<float>(MAX_HP_PER_CHUNK * j + MAX_HP_PER_CHUNK), 0});
        }
    }
}

void HPBarChunked::LoadValue(float currentHP, float maxHP) {
    if (maxHP != lastMaxHp) {
        lastMaxHp = maxHP;
        InitializeMaxHP(maxHP, chunkColor);
    }
    float sum = 0;
    for (HPChunk& chunk : chunks) {
        sum += chunk.maxValue;
        float held = sum < currentHP ? chunk.maxValue
                                     : std::clamp(currentHP - (sum - chunk.maxValue), 0.0f, chunk.maxValue);
        chunk.Load(held, chunk.maxValue);
    }
    if (!hideNumber)
        if (engine::Text* label = text.get())
            label->text = std::to_string(engine::Mathf::RoundToInt(currentHP));
}

void HPBarChunked::SetActive(bool active) {
    if (engine::Image* frame = rootImage.get()) frame->gameObject().SetActive(active);
    if (engine::Text* label = text.get()) label->gameObject().SetActive(active && !hideNumber);
}

void HPBarChunked::Reset() {
    for (HPChunk& chunk : chunks) Release(chunk.image);
    for (auto& s : seperator) Release(s);
    chunks.clear();
    seperator.clear();
    lastMaxHp = -1;
}

}  // namespace ZELK
