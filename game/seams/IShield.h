#pragma once

// A hero's shield, which absorbs one whole attack.
class IShield {
public:
    virtual ~IShield() = default;
    virtual bool Shielded() const = 0;
    virtual void ShieldControl(bool up) = 0;
    virtual void ResetElapsedTime() = 0;
};
