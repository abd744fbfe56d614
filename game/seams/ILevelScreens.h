#pragma once
#include "engine/core/Asset.h"

namespace engine {
class GameObject;
}

// What the battle needs from the level screens: whether a hero selection opens the level, and where
// hero portraits go.
class ILevelScreens {
public:
    virtual ~ILevelScreens() = default;
    virtual bool HasHeroSelection() const = 0;
    virtual engine::GameObject* BlueHeroPanel() const = 0;
    virtual engine::GameObject* RedHeroPanel() const = 0;
    virtual engine::PrefabRef MugTemplate() const = 0;
};
