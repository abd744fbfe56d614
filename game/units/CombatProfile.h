#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "game/HeroID.h"

// The stored stat record of a unit type.
class CombatProfile : public engine::Asset {
public:
    std::string unitTitle;
    std::string unitInfo;
    HeroID heroID = HeroID::None;
    float bodyDisplosalDelay = 3.0f;
    float baseHP = 100.0f;
    float baseHPRegenRatio = 0.1f;
    float baseDamage = 10.0f;
    float baseAttackActiveTime = 2.0f;
    float baseAttackPadTime = 0.0f;
    float baseAttackActionProcTimeRatio = 0.48f;
    engine::Vector2 SplashDamage_rad_ratio;  // x: splash radius, y: fraction of the damage
    engine::PrefabRef attackProjectile;      // none for melee
    float baseAttackRange = 2.0f;
    float baseAgroRange = 10.0f;
    float baseHeroAgroRange = 15.0f;
    float baseMoveSpeed = 3.5f;
    float baseTurnSpeed = 360.0f;  // degrees per second
    // Portraits and the full-body picture, as picture paths under assets/.
    std::string Red;
    std::string Blue;
    std::string FullBody;

    template <class V>
    void Fields(V& v) {
        v("unitTitle", unitTitle);
        v("unitInfo", unitInfo);
        v("heroID", heroID);
        v("bodyDisplosalDelay", bodyDisplosalDelay);
        v("baseHP", baseHP);
        v("baseHPRegenRatio", baseHPRegenRatio);
        v("baseDamage", baseDamage);
        v("baseAttackActiveTime", baseAttackActiveTime);
        v("baseAttackPadTime", baseAttackPadTime);
        v("baseAttackActionProcTimeRatio", baseAttackActionProcTimeRatio);
        v("SplashDamage_rad_ratio", SplashDamage_rad_ratio);
        v("attackProjectile", attackProjectile);
        v("baseAttackRange", baseAttackRange);
        v("baseAgroRange", baseAgroRange);
        v("baseHeroAgroRange", baseHeroAgroRange);
        v("baseMoveSpeed", baseMoveSpeed);
        v("baseTurnSpeed", baseTurnSpeed);
        v("Red", Red);
        v("Blue", Blue);
        v("FullBody", FullBody);
    }
};
