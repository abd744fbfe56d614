#pragma once
#include <functional>

class UnitController;

// The player's control of the own hero; its maker adds it to the hero when the hero first spawns.
class IPlayerHeroInput {
public:
    virtual ~IPlayerHeroInput() = default;
    virtual void Init(UnitController& unit) = 0;

    using Maker = std::function<IPlayerHeroInput*(UnitController& unit)>;
    // Set by the player control; empty while nobody steers the player's hero.
    static Maker& maker() {
        static Maker m;
        return m;
    }
};
