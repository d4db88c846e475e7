// A key or a game controller's button going down: what the game's keyboard and pad play reads.
// Pointer input stays with the pointer events; the two only meet in which device was used last.
#pragma once

enum class InputDevice { POINTER, KEYBOARD, GAMEPAD };

struct DevicePress {
    InputDevice device = InputDevice::KEYBOARD;
    // An SDL_Keycode for the keyboard, an SDL_GameControllerButton for a pad.
    int code = 0;
    // The key is held and the system repeats it.
    bool repeat = false;
};
