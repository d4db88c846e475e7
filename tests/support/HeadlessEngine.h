// A headless engine for one test: no window, the fixed 1/60 s clock, drawn off-screen.
#pragma once

#include "app/GameWindow.h"
#include "engine/loop/Engine.h"

// The game's own window settings, headless, so pixel probes see the game's background.
inline EngineSettings HeadlessSettings(int width = 540, int height = 960) {
    return GameWindow::Settings(true, width, height);
}

// Reads one pixel of the current off-screen frame as 0..255 channels, drawing it first when it
// has not been drawn since the last step.
struct Pixel {
    int r, g, b;
};
inline Pixel ReadPixel(Engine& engine, int x, int y) {
    engine.DrawIfStale();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(engine.Renderer(), &rect, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    const auto* p = static_cast<const Uint8*>(surface->pixels);
    const Pixel pixel{p[0], p[1], p[2]};
    SDL_FreeSurface(surface);
    return pixel;
}
