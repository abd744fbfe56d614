#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class MeshRenderer;
class Texture2D;

// Draws the opaque meshes of an object tree (a template's or an inactive root's tree will do; parts that
// are themselves inactive are left out) into a picture, on the
// processor: lit from the upper front, with a dark rim around the outline, framed on the whole model or
// on its top part. Interface portraits of models are made this way, so they look like the model and need
// no GPU. Costs a few milliseconds for a 256-pixel picture of a few dozen meshes.
class ModelSnapshot {
public:
    struct Options {
        int size = 256;       // [px, 16 .. 2048] width and height of the picture
        float yaw = 25.0f;    // [degrees] the view turned towards the model's right (+x) from its front (+z)
        float pitch = 12.0f;  // [degrees] looking down on the model
        float visibleFraction = 1.0f;  // [0.05 .. 1] the top part of the model's height that is framed
        float margin = 0.08f;          // [fraction of size, 0 .. 0.45] free on each side of the frame
        bool circle = false;           // clears what lies outside the picture's inscribed circle
        float outline = 2.0f;          // [px, >= 0] width of the rim around the model
        Color outlineColor{0.05f, 0.06f, 0.09f, 1.0f};
        Color background{0.0f, 0.0f, 0.0f, 0.0f};  // under the model; transparent by default
    };
    // The colour a renderer is drawn in, given its material's colour; by default the material's colour.
    using Recolour = std::function<Color(const MeshRenderer& renderer, Color materialColour)>;

    // A new picture; one of the background colour when the tree holds no opaque mesh.
    static std::shared_ptr<Texture2D> Draw(const GameObject& root, const Options& options,
                                           const Recolour& recolour = {});
};

}  // namespace engine
