// Window or off-screen surface, frame pacing and the fixed order of a frame.
#include "engine/loop/Engine.h"

#include <SDL_image.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleDrawer.h"
#include "engine/render/RenderTarget.h"
#include "engine/tween/TweenMgr.h"

// Failure to get a surface, window or renderer does not throw: it is logged, `ok` stays false and
// the scene and event system are still made, so callers must check Ok().
Engine::Engine(const EngineSettings& engineSettings) : settings(engineSettings) {
    if (instance != nullptr) {
        Log::Error("A second engine was made while one runs");
    }
    instance = this;
    Time::Reset();
    width = settings.width;
    height = settings.height;

    if (settings.headless) {
        // No video subsystem at all: the software renderer draws into a plain surface. The event
        // queue is there so that scripted key and pad presses travel the device's road.
        sdlStarted = SDL_Init(SDL_INIT_EVENTS) == 0;
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer == nullptr) {
            Log::Error(std::string("Cannot make the off-screen renderer: ") + SDL_GetError());
        }
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Cannot open a window (no display?): ") + SDL_GetError());
        } else {
            // Remembered so that the destructor calls SDL_Quit only after a successful start.
            sdlStarted = true;
            // Without pads the game is whole: keys and pointer still play it.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
                Log::Warning(std::string("No game controller support: ") + SDL_GetError());
            }
            // SDL reads this hint when a texture is created, so it is set before any texture can
            // exist; "1" selects linear filtering.
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
            window = SDL_CreateWindow(settings.title.c_str(), settings.x, settings.y, width,
                                      height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window == nullptr) {
                Log::Error(std::string("Cannot create the window: ") + SDL_GetError());
            } else {
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
                if (renderer == nullptr) {
                    Log::Warning(std::string("No accelerated renderer, using software: ") + SDL_GetError());
                    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
                }
                if (renderer == nullptr) {
                    Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
                } else {
                    // The renderer's output size replaces the requested one. On a high-density
                    // screen a 540x960 window may have 1080x1920 pixels, and drawing and input
                    // work in those.
                    SDL_GetRendererOutputSize(renderer, &width, &height);
                }
            }
        }
    }
    if (renderer != nullptr) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ok = renderer != nullptr;
    RenderTarget::Set(renderer);
    ParticleDrawer::Install(drawer);
    // The event system keeps to this order because it is built on the scene.
    scene = std::make_unique<Scene>();
    events = std::make_unique<EventSystem>(*scene, drawer);
    events->SetScreenSize(width, height);
}

Engine::~Engine() {
    // The scene first: components may let go of the event system as they are disabled.
    scene.reset();
    events.reset();
    TweenMgr::Reset();
    MainThreadQueue::Clear();
    RenderTarget::Set(nullptr);
    // The renderer goes before the surface or window it draws into.
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    gamepads.CloseAll();
    // The audio device closes while SDL still runs.
    AudioDevice::Shutdown();
    if (sdlStarted) {
        SDL_Quit();
    }
    // A second engine may have replaced the pointer; only the current one clears it.
    if (instance == this) {
        instance = nullptr;
    }
}

void Engine::PumpEvents() {
    SDL_Event event;
    if (settings.headless) {
        // Only what a script pushed: keys and pad buttons, at the drawable's own scale.
        while (sdlStarted && SDL_PollEvent(&event) != 0) {
            events->QueueSdlEvent(event, 1.0f, 1.0f);
        }
        return;
    }
    while (SDL_PollEvent(&event) != 0) {
        gamepads.OnSdlEvent(event);
        if (event.type == SDL_QUIT) {
            // This only raises a flag: the remaining events and the rest of the frame still run
            // before the loop ends.
            RequestQuit(0);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                   renderer != nullptr) {
            SDL_GetRendererOutputSize(renderer, &width, &height);
            events->SetScreenSize(width, height);
        }
        // Window coordinates become drawable pixels (they differ on high-density screens).
        int windowWidth = width;
        int windowHeight = height;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        // With 1080 drawable pixels across a window 540 units wide the factor is 2. A window size
        // of 0, which would divide by zero, gives 1 instead.
        events->QueueSdlEvent(event, windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f,
                              windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f);
    }
}

void Engine::Draw() {
    if (renderer == nullptr) {
        return;
    }
    // Recorded before drawing, so an onDraw that itself calls DrawIfStale or SaveScreenshot does
    // not start drawing again.
    drawnFrame = Time::frameCount();
    if (onDraw) {
        onDraw(renderer);
    } else {
        drawer.Draw(renderer, *scene, width, height, settings.background);
    }
    // A headless frame has no window to show; its pixels are already in `surface`.
    if (!settings.headless) {
        SDL_RenderPresent(renderer);
    }
}

void Engine::RunFrame(double unscaledSeconds) {
    // The clock moves first because every later phase reads the time and frame count of this
    // frame.
    Time::BeginFrame(unscaledSeconds);
    PumpEvents();
    events->ProcessQueued();
    // Starts come before updates, since RunUpdates passes over components that have not started.
    scene->RunStarts();
    scene->RunUpdates();
    scene->RunRoutines();
    TweenMgr::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    MainThreadQueue::RunPending();
    if (settings.headless) {
        // Nothing is painted here, but the canvas scalers are still applied every frame. Painting
        // waits until DrawIfStale asks for it.
        SceneDrawer::ApplyCanvasScalers(*scene, width, height);
    } else {
        Draw();
    }
    // Freed last, after drawing has finished with the objects destroyed during this frame.
    scene->FlushDestroyed();
}

void Engine::Step() { RunFrame(Time::FIXED_STEP); }

// A quit request ends the loop early, so fewer than `count` frames may run.
void Engine::StepFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i) {
        Step();
    }
}

void Engine::StepSeconds(double seconds) {
    // The small margin absorbs rounding in the summed time, which could otherwise cost an extra
    // frame: 0.5 seconds is 30 frames. Part of a frame counts as a whole one, so 0.01 seconds runs
    // one frame. Unscaled time is used so that a time scale of 0 cannot keep the loop from ending.
    const double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end && !quitRequested) {
        Step();
    }
}

int Engine::Run() {
    if (settings.headless) {
        while (!quitRequested) {
            Step();
        }
        return exitCode;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quitRequested) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        // A frame after a stall (window dragged, debugger) counts at most a quarter second.
        double elapsed = static_cast<double>(frameStart - last) / frequency;
        if (elapsed > 0.25) {
            elapsed = 0.25;
        }
        // Taken from the real clock, not the capped value, so time cut off after a stall is not
        // made up later.
        last = frameStart;
        RunFrame(elapsed);
        if (targetFrameRate > 0) {
            const double budget = 1.0 / targetFrameRate;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            if (spent < budget) {
                // At 60 frames per second the budget is about 16.67 ms; a frame that took 10 ms
                // leaves 6.67, cut to a 6 ms delay. The delay falls after frameStart, so the next
                // `elapsed` includes it.
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }
    return exitCode;
}

// The latest call decides the exit code.
void Engine::RequestQuit(int code) {
    quitRequested = true;
    exitCode = code;
}

// Since drawnFrame starts at -1, a call before the first frame, at count 0, still draws. Changes
// made after a drawing do not show until the frame count moves on.
void Engine::DrawIfStale() {
    if (drawnFrame != Time::frameCount()) {
        Draw();
    }
}

bool Engine::SaveScreenshot(const std::filesystem::path& path) {
    if (renderer == nullptr) {
        Log::Error("No frame to save: there is no renderer");
        return false;
    }
    DrawIfStale();
    // Headless, the surface already holds the pixels and is saved directly. In a window it is
    // null, and the pixels are read into a temporary surface.
    SDL_Surface* shot = surface;
    SDL_Surface* owned = nullptr;
    if (shot == nullptr) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (owned == nullptr ||
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels, owned->pitch) != 0) {
            Log::Error(std::string("Cannot read the frame: ") + SDL_GetError());
            // SDL_FreeSurface accepts null, so one path serves both a failed allocation and a
            // failed read.
            SDL_FreeSurface(owned);
            return false;
        }
        shot = owned;
    }
    const bool saved = IMG_SavePNG(shot, path.string().c_str()) == 0;
    if (!saved) {
        Log::Error("Cannot write the screenshot " + path.string() + ": " + SDL_GetError());
    }
    // Frees only the temporary copy: headless, `owned` is null and the engine keeps its own
    // surface.
    SDL_FreeSurface(owned);
    return saved;
}
