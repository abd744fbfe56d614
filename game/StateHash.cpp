#include "game/StateHash.h"

#include <cstdio>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/units/Projectile.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/stances/Stance.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
// FNV-1a over 64-bit words.
class Fold {
public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(engine::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(engine::Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    void Add(const std::string& s) {
        Add(static_cast<uint64_t>(s.size()));
        for (unsigned char c : s) Add(static_cast<uint64_t>(c));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};
}  // namespace

uint64_t StateHash::Of() {
    Fold f;
    f.Add(static_cast<uint64_t>(engine::Time::frameCount()));
    f.Add(engine::Time::time());
    f.Add(engine::Time::timeScale());
    engine::Random::State r = engine::Random::state();
    f.Add((static_cast<uint64_t>(r.x) << 32) | r.y);
    f.Add((static_cast<uint64_t>(r.z) << 32) | r.w);
    f.Add(static_cast<uint64_t>(static_cast<int64_t>(ZELK::GameStateManager::State())));
    if (GameController* gc = GameController::Instance())
        for (auto& [id, ref] : gc->teamControllers) {
            TeamController* team = ref.get();
            if (!team) continue;
            f.Add(static_cast<uint64_t>(id));
            f.Add(static_cast<uint64_t>(team->waveID));
            f.Add(static_cast<uint64_t>(team->joined));
            f.Add(static_cast<uint64_t>(team->died));
            for (const auto& unitRef : team->units) {
                UnitController* u = unitRef.get();
                if (!u) {
                    f.Add(uint64_t{0});
                    continue;
                }
                f.Add(u->gameObject().name);
                f.Add(static_cast<uint64_t>(u->isAlive));
                f.Add(u->transform().position());
                f.Add(u->transform().rotation());
                f.Add(u->Health());
                Stance* stance = u->currentStance.get();
                f.Add(stance ? stance->type().name : std::string());
            }
        }
    for (Projectile* p : engine::FindObjectsOfType<Projectile>()) {
        f.Add(p->transform().position());
        UnitController* target = p->target.get();
        f.Add(target ? target->gameObject().name : std::string());
    }
    return f.value();
}

std::string StateHash::Hex(uint64_t hash) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}
