// The game controllers plugged in right now, opened through SDL's game-controller API as they are
// plugged in and closed as they are pulled out, so their buttons arrive as controller events.
#pragma once

#include <SDL.h>

#include <map>

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads() { CloseAll(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens or closes a pad on its device event; every other event is ignored.
    void OnSdlEvent(const SDL_Event& event);
    void CloseAll();
    int OpenCount() const { return static_cast<int>(open.size()); }

private:
    // By joystick instance id, which the removal event names.
    std::map<SDL_JoystickID, SDL_GameController*> open;
};
