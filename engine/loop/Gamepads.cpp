// Hot-plugging of game controllers.
#include "engine/loop/Gamepads.h"

#include <string>

#include "engine/core/Log.h"

// Keeps each plugged-in controller open in SDL: an added event opens the device and files its
// handle under the instance id, and a removed event looks that id up, closes the handle and
// forgets it. CloseAll closes whatever is left and has to run before SDL shuts down.
void Gamepads::OnSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // The added event names a device index; everything after it names the instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (pad == nullptr) {
            Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens per device, so this close only gives back the second open and the
        // stored handle stays valid.
        if (open.contains(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        open[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto it = open.find(event.cdevice.which);
        if (it != open.end()) {
            SDL_GameControllerClose(it->second);
            open.erase(it);
            Log::Info("Game controller disconnected");
        }
    }
}

void Gamepads::CloseAll() {
    for (const auto& [id, pad] : open) {
        SDL_GameControllerClose(pad);
    }
    open.clear();
}
