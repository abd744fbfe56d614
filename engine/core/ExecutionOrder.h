#pragma once

namespace engine {

// Who wakes, starts and updates first within a frame: lower runs earlier, 0 is every other component, ties
// go by creation. Every order that is not 0 is here, with the reason it has to be where it is.
struct ExecutionOrder {
    // The main camera is registered before anything asks for it (canvas set-up, hero camera, bars).
    static constexpr int CameraRegistry = -200000;  // ZELK::CamKeep
    // Loads the stored level index and survives scene loads before any level component reads the level.
    static constexpr int LevelManager = -100000;  // ZELK::GameLevelManager and its kinds
    // Builds the global state machine in ReadyUp before the match and the screens attach to it.
    static constexpr int GameStateManager = -1000;  // ZELK::GameStateManager
    // The tutorial's switches must be set before the match reads them to pick its match-up and waves.
    static constexpr int Tutorial = -700;  // TutorialController
    // Registers both teams and picks the line-up before the teams initialise their units.
    static constexpr int MatchController = -600;  // GameController
    // Register their placed units before any unit component takes its first frame.
    static constexpr int TeamController = -400;  // TeamController
};

}  // namespace engine
