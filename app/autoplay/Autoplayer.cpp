#include "app/autoplay/Autoplayer.h"

#include <map>

namespace {
std::map<std::string, Autoplayer::Factory>& Registry() {
    static std::map<std::string, Autoplayer::Factory> scripts;
    return scripts;
}
}  // namespace

bool Autoplayer::Register(const std::string& scene, Factory factory) {
    Registry()[scene] = std::move(factory);
    return true;
}

std::unique_ptr<Autoplayer> Autoplayer::For(const std::string& scene) {
    auto it = Registry().find(scene);
    return it == Registry().end() ? nullptr : it->second();
}

std::unique_ptr<Autoplayer> Autoplayer::Seat(const std::string& scene) {
    std::unique_ptr<Autoplayer> player = For(scene);
    if (!player) return nullptr;
    Autoplayer* raw = player.get();
    engine::InputService::Current().SetScriptedSource([raw] { return raw->NextSample(); });
    return player;
}
