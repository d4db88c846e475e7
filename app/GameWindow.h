// The game's window: its title, size and the colour behind everything, given to the engine.
#pragma once

#include "engine/loop/Engine.h"
#include "engine/math/Color.h"

struct GameWindow {
    static constexpr const char* TITLE = "Pourlume";
    // The night ink behind every screen.
    static constexpr Color BACKGROUND = Color::FromHex(0x0B0C16);

    static EngineSettings Settings(bool headless, int width, int height) {
        EngineSettings settings;
        settings.headless = headless;
        settings.width = width;
        settings.height = height;
        settings.title = TITLE;
        settings.background = BACKGROUND;
        return settings;
    }
};
