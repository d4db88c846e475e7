// The key and pad commands of scripted play.
#include "app/ScriptDeviceCommands.h"

#include <algorithm>
#include <cctype>

#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Engine.h"
#include "screens/input/DeviceInputMgr.h"
#include "screens/input/FocusRing.h"

namespace {

// Turns the names in a script into SDL codes, queues a press and a release for them, and steps the
// engine once so that the frame takes both from the queue. The name and push helpers do not depend
// on a runner; Install joins them into the "key" and "pad" commands and adds the "focus" section,
// which shows where the input left the focus.
std::string Lower(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative char values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

nlohmann::json FocusState() {
    // HasInstance is asked first, so without an input manager the section is simply null.
    DeviceInputMgr* input = DeviceInputMgr::HasInstance() ? DeviceInputMgr::Instance() : nullptr;
    if (input == nullptr) {
        return nullptr;
    }
    const FocusRing* ring = input->Ring();
    return {{"slot", input->FocusSlot()}, {"ring", ring != nullptr && ring->IsShown()}};
}

}  // namespace

std::optional<SDL_Keycode> ScriptDeviceCommands::KeyOf(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) {
        return std::nullopt;
    }
    return key;
}

std::optional<SDL_GameControllerButton> ScriptDeviceCommands::PadButtonOf(const std::string& name) {
    // SDL's button names are lower case, so "DPUP" is lowered to "dpup" before the lookup.
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(Lower(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        return std::nullopt;
    }
    return button;
}

bool ScriptDeviceCommands::PushKey(SDL_Keycode key) {
    // The press must be queued before the release. If the release is refused, the press is already
    // in the queue.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        // Zeroing the event leaves the key without modifiers and not marked as a repeat.
        SDL_Event event{};
        event.type = type;
        event.key.timestamp = SDL_GetTicks();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        if (SDL_PushEvent(&event) < 0) {
            return false;
        }
    }
    return true;
}

bool ScriptDeviceCommands::PushPadButton(SDL_GameControllerButton button) {
    for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
        // The zeroed event leaves the controller id in "which" at 0.
        SDL_Event event{};
        event.type = type;
        event.cbutton.timestamp = SDL_GetTicks();
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        if (SDL_PushEvent(&event) < 0) {
            return false;
        }
    }
    return true;
}

void ScriptDeviceCommands::Install(ScriptRunner& runner) {
    runner.AddCommand("key", [](const std::vector<std::string>& args, std::string& error) {
        // A name with a space must be quoted: key AC Back arrives as two arguments and is refused.
        const std::optional<SDL_Keycode> key = args.size() == 1 ? KeyOf(args[0]) : std::nullopt;
        if (!key) {
            error = "key takes one key name (Return, Escape, Left, 1, Z, \"AC Back\", ...)";
            return false;
        }
        if (!PushKey(*key)) {
            error = std::string("cannot queue the key: ") + SDL_GetError();
            return false;
        }
        // Both events are queued by now, so one step is enough for the whole key stroke.
        Engine::Instance()->Step();
        return true;
    });
    runner.AddCommand("pad", [](const std::vector<std::string>& args, std::string& error) {
        const std::optional<SDL_GameControllerButton> button =
            args.size() == 1 ? PadButtonOf(args[0]) : std::nullopt;
        if (!button) {
            error = "pad takes one button name (a, b, dpup, dpdown, dpleft, dpright, leftshoulder, ...)";
            return false;
        }
        if (!PushPadButton(*button)) {
            error = std::string("cannot queue the pad button: ") + SDL_GetError();
            return false;
        }
        Engine::Instance()->Step();
        return true;
    });
    runner.AddStateSection("focus", FocusState);
}
