// The start-up component of the starting scene. At creation it attaches the game's managers to
// its own object (which survives scene changes and lives for the whole run), in their fixed
// order; on its first frame it sets the frame rate and reserves room for tweens.
#pragma once

#include "framework/SceneSingleton.h"

class GameLaunch : public SceneSingleton<GameLaunch> {
public:
    static constexpr int FRAME_RATE = 60;
    static constexpr int TWEEN_CAPACITY = 200;
    static constexpr int SEQUENCE_CAPACITY = 125;

protected:
    void Awake() override;
    void Start() override;
};
