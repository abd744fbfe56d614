#pragma once
#include "engine/core/Enum.h"

namespace engine {

// The axes a rotation or a move is measured along: the world's, or the object's own.
enum class Space { World, Self };

}  // namespace engine

ENGINE_ENUM(engine::Space, {"World", engine::Space::World}, {"Self", engine::Space::Self});
