#pragma once
#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Pictures the game draws itself instead of shipping files, named "generated/<shape>": "circle" (a
// filled disc), "ring" (a disc's rim), "rounded" (a square with rounded corners), "glow" (a disc that
// fades out to its edge), "padlock", white with soft edges so that an image's colour tints them; and the
// upgrade icons "icon_damage", "icon_attack_speed", "icon_health", "icon_movement_speed", "icon_fireball",
// "icon_chain_lightning", "icon_frost_slow", "icon_shield", "icon_life_steal", in their own colours.
// Data files may name them wherever a picture goes.
class GeneratedPictures {
public:
    static constexpr const char* kPrefix = "generated/";
    static bool Knows(const std::string& name);
    // A new picture, or null for a name it does not know.
    static std::shared_ptr<Texture2D> Make(const std::string& name);
};

}  // namespace engine
