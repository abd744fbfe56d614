#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// A flat picture, size.x by size.y units on its object's xy plane, facing -z, tinted by color (and by
// its material's colour when it has one). Unlit and blended; casts no shadow unless asked.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { castShadows = false; }

    std::string sprite;  // picture under assets/ (or a name given to PictureCache); none: a plain quad
    Color color = Color::white();
    Vector2 size{1.0f, 1.0f};

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("size", size);
    }

    // A picture made in code; it takes the place of `sprite`.
    void SetSprite(std::shared_ptr<Texture2D> picture) { picture_ = std::move(picture); }

    void CollectDrawItems(std::vector<internal::DrawItem>& out) const override;

private:
    std::shared_ptr<Texture2D> picture_;
};

}  // namespace engine
