// Keyboard and pad play in scripts: "key NAME" and "pad BUTTON" push the same SDL events the
// devices make (down, then up) onto SDL's queue and run one frame, in which the engine pumps them
// through the handler a real key or pad goes through. The state gains the focus ring.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

class ScriptRunner;

class ScriptDeviceCommands {
public:
    static void Install(ScriptRunner& runner);
    // SDL's key names ("Return", "Escape", "Left", "1", "Z", "AC Back"; any case); nothing for an
    // unknown name.
    static std::optional<SDL_Keycode> KeyOf(const std::string& name);
    // SDL's pad button names ("a", "b", "dpup", "dpleft", "leftshoulder", ...; any case).
    static std::optional<SDL_GameControllerButton> PadButtonOf(const std::string& name);
    // Pushes the press and the release onto SDL's event queue; false when the queue refused them.
    static bool PushKey(SDL_Keycode key);
    static bool PushPadButton(SDL_GameControllerButton button);
};
