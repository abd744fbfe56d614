#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Limit.h"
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
        v("bodyDisplosalDelay", bodyDisplosalDelay, engine::Limit(0, 600));
        v("baseHP", baseHP, engine::Limit::Above(0, 1000000));
        v("baseHPRegenRatio", baseHPRegenRatio, engine::Limit(0, 1000));
        v("baseDamage", baseDamage, engine::Limit(0, 1000000));
        v("baseAttackActiveTime", baseAttackActiveTime, engine::Limit::Above(0, 600));
        v("baseAttackPadTime", baseAttackPadTime, engine::Limit(0, 600));
        v("baseAttackActionProcTimeRatio", baseAttackActionProcTimeRatio, engine::Limit(0, 1));
        v("SplashDamage_rad_ratio", SplashDamage_rad_ratio, engine::Limit(0, 1000));
        v("attackProjectile", attackProjectile);
        v("baseAttackRange", baseAttackRange, engine::Limit(0, 10000));
        v("baseAgroRange", baseAgroRange, engine::Limit(0, 10000));
        v("baseHeroAgroRange", baseHeroAgroRange, engine::Limit(0, 10000));
        v("baseMoveSpeed", baseMoveSpeed, engine::Limit(0, 1000));
        v("baseTurnSpeed", baseTurnSpeed, engine::Limit(0, 100000));
        v("Red", Red);
        v("Blue", Blue);
        v("FullBody", FullBody);
    }
};
