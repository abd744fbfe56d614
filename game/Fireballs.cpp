#include "game/Fireballs.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/TeamID.h"
#include "game/core/Platform.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/extensions/ComponentExtender.h"

ENGINE_COMPONENT(Fireballs);

void Fireballs::Reload(HeroController& flr, int number) {
    std::vector<engine::Transform*> children = transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        platform::PoolDestroy(&(*it)->gameObject());
    numballs = number;
    hero = &flr;
    UnitController* owner = flr.unit.get();
    bool blue = !owner || owner->teamID() == TeamID::BLUE;
    const engine::PrefabRef& ball = blue ? balls : enemyballs;
    for (int i = 0; i < number; ++i) {
        float a = 360.0f / static_cast<float>(number) * static_cast<float>(i);
        engine::Vector3 local =
            engine::Quaternion::AngleAxis(a, engine::Vector3::up()) * engine::Vector3(0, 0, radius);
        engine::Vector3 at = transform().TransformPoint(local);
        engine::GameObject* obj =
            platform::PoolInstantiate(ball, at, engine::Quaternion::identity(), &transform());
        if (!obj) continue;
        if (auto* c = obj->GetComponent<engine::Collider>()) c->isTrigger = true;
        platform::SetLayer(*obj, blue ? "RedInteracting" : "BlueInteracting", true);
    }
    Place();
}

void Fireballs::Place() {
    HeroController* h = hero.get();
    if (!h) return;
    transform().SetPosition(h->transform().position() + engine::Vector3(0, height, 0));
}

void Fireballs::Start() {
    HeroController* h = hero.get();
    if (!h) return;
    if (UnitController* u = h->unit.get()) {
        subscribedUnit_ = u;
        deathToken_ = u->onDeath.Add(this, &Fireballs::OnHeroDeath);
    }
    subscribedHero_ = h;
    respawnToken_ = h->onRespawn.Add(this, &Fireballs::OnHeroRespawn);
}

void Fireballs::Update() {
    Place();
    transform().Rotate(engine::Vector3(0, rotspeed * engine::Time::deltaTime(), 0));
}

void Fireballs::OnTriggerEnter(engine::Collider& other) {
    HeroController* h = hero.get();
    UnitController* attacker = h ? h->unit.get() : nullptr;
    UnitController* victim = ZELK::ComponentExtender::GetHigherComponent<UnitController>(&other);
    if (!attacker || !victim) return;
    victim->RegisterAttacker(attacker);
    victim->TakeDamage(attacker, attacker->GetTotalDamage(false));
}

void Fireballs::OnHeroDeath(UnitController*) { gameObject().SetActive(false); }

void Fireballs::OnHeroRespawn(HeroController* respawned) {
    gameObject().SetActive(true);
    if (respawned) transform().SetPosition(respawned->transform().position() + engine::Vector3(0, 1, 0));
}

void Fireballs::Unsubscribe() {
    if (UnitController* u = subscribedUnit_.get()) u->onDeath.Remove(deathToken_);
    if (HeroController* h = subscribedHero_.get()) h->onRespawn.Remove(respawnToken_);
    subscribedUnit_ = nullptr;
    subscribedHero_ = nullptr;
}

void Fireballs::OnDestroy() { Unsubscribe(); }
