#pragma once
#include "engine/core/Enum.h"

namespace ZELK {

// Where BuildSceneOrganizer takes its level list from.
enum class SequenceMode : int {
    CSV = 0,    // the first CSV asset, read on the organizer's first frames
    LOCAL = 1,  // the list set in the scene
};

}  // namespace ZELK

ENGINE_ENUM(ZELK::SequenceMode, {"CSV", ZELK::SequenceMode::CSV}, {"LOCAL", ZELK::SequenceMode::LOCAL});
