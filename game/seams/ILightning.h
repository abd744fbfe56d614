#pragma once

class HeroController;

// A hero's chain lightning, which may jump on each hit.
class ILightning {
public:
    virtual ~ILightning() = default;
    virtual void ShootLightning(HeroController& hero) = 0;
};
