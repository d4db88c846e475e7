// The main loop. It owns the scene, the window (or, headless, an off-screen surface drawn by
// SDL's software renderer) and the frame order:
//   pump input -> pointer events -> Start of new components -> Update -> routines -> tweens
//   -> main-thread queue -> draw -> end-of-frame destroys.
// A headless run simulates every frame but draws only the frames that are looked at: a
// screenshot or a pixel read draws the scene as it stands first (DrawIfStale).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/loop/Gamepads.h"
#include "engine/math/Color.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/EventSystem.h"

struct EngineSettings {
    bool headless = false;
    int width = 540;
    int height = 960;
    // The window's title and the colour behind everything: the game's, given by the app.
    std::string title;
    Color background = Color::Black();
    // Where the window opens on the desktop (SDL_WINDOWPOS_CENTERED or a position).
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
};

class Engine {
public:
    explicit Engine(const EngineSettings& settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance() { return instance; }

    // False when the window or renderer could not be made; the reason has been logged.
    bool Ok() const { return ok; }
    bool IsHeadless() const { return settings.headless; }
    Scene& GetScene() { return *scene; }

    int TargetFrameRate() const { return targetFrameRate; }
    // Frames per second a windowed run paces itself to; 0 or less means as fast as possible.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }

    // One frame. Headless frames last exactly Time::FIXED_STEP.
    void Step();
    void StepFrames(int count);
    // Headless: runs whole frames until `seconds` of fixed-step time have passed.
    void StepSeconds(double seconds);
    // Runs until a quit is requested (window closed, or RequestQuit). Returns the exit code.
    int Run();
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested; }

    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    // The drawable size in pixels.
    int Width() const { return width; }
    int Height() const { return height; }
    // Writes the current frame as PNG (drawn first when headless and not drawn yet); false
    // (logged) when it cannot.
    bool SaveScreenshot(const std::filesystem::path& path);
    // Draws the scene as it stands unless this frame has been drawn already. Headless runs call
    // it before reading pixels; a windowed run draws every frame anyway.
    void DrawIfStale();

    SceneDrawer& Drawer() { return drawer; }
    EventSystem& Events() { return *events; }

    // Replaces the scene drawing (tests and tools); empty draws the scene.
    std::function<void(SDL_Renderer*)> onDraw;

private:
    void RunFrame(double unscaledSeconds);
    void PumpEvents();
    void Draw();

    static inline Engine* instance = nullptr;

    EngineSettings settings;
    bool ok = false;
    bool sdlStarted = false;
    std::unique_ptr<Scene> scene;
    SceneDrawer drawer;
    std::unique_ptr<EventSystem> events;
    Gamepads gamepads;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int targetFrameRate = 60;
    // The frame count when the scene was last drawn; -1 before the first drawing.
    std::int64_t drawnFrame = -1;
    bool quitRequested = false;
    int exitCode = 0;
};
