#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"

// A built-in player. Before every frame it says what the pointer does, as a person's finger would: it may
// look at the game as a player sees it, but it acts only through the pointer, never by calling game code.
class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    // The pointer for the coming frame (pixels, origin bottom-left).
    virtual engine::PointerSample NextSample() = 0;

    using Factory = std::function<std::unique_ptr<Autoplayer>()>;
    // Scripts for scenes loaded with --scene register under the scene's name; "" is the player of the
    // build's levels. Registration happens from static objects, before main.
    static bool Register(const std::string& scene, Factory factory);
    // The script for the scene, or nullptr when there is none.
    static std::unique_ptr<Autoplayer> For(const std::string& scene);
    // The script for the scene with its pointer in place of the platform's, for the running Application;
    // the caller keeps it alive as long as the pointer is needed. Null when the scene has no script.
    static std::unique_ptr<Autoplayer> Seat(const std::string& scene);
};
