// The key and pad table, and each screen's buttons for it.
#include "screens/input/Model_DeviceInput.h"

#include <SDL.h>

namespace {

using Action = Model_DeviceInput::Action;
using Command = Model_DeviceInput::Command;

// Translates raw SDL key and pad codes into commands and holds the table of button paths for each
// screen. CommandOf tries a key as a digit first and looks for a named action only if that fails,
// while pad buttons have a lookup of their own. Auto-repeat is filtered last, once the action is
// known, because it depends on whether the action is a move.
int DigitSlot(SDL_Keycode key) {
    if (key >= SDLK_1 && key <= SDLK_9) {
        return static_cast<int>(key - SDLK_1);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        // The keypad codes for 1 to 9 are consecutive, as on the main row, so key 3 gives slot 2.
        // Keypad 0 comes after 9 in SDL, not before 1, and is handled apart.
        return static_cast<int>(key - SDLK_KP_1);
    }
    if (key == SDLK_0 || key == SDLK_KP_0) {
        // Zero stands for the tenth tube, following 9 as it does on the keyboard.
        return 9;
    }
    return -1;
}

Action KeyAction(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return Action::MOVE_LEFT;
        case SDLK_RIGHT:
            return Action::MOVE_RIGHT;
        case SDLK_UP:
            return Action::MOVE_UP;
        case SDLK_DOWN:
            return Action::MOVE_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return Action::CONFIRM;
        case SDLK_z:
        case SDLK_BACKSPACE:
            return Action::UNDO;
        case SDLK_h:
            return Action::HINT;
        case SDLK_r:
            return Action::RESTART;
        case SDLK_t:
            return Action::EXTRA_TUBE;
        case SDLK_ESCAPE:
        // SDL reports Android's back button as this key, so it shares the action of Escape.
        case SDLK_AC_BACK:
            return Action::BACK;
        default:
            return Action::NONE;
    }
}

// The pad covers moves, confirm, back, undo and hint. Picking a slot, restarting and the extra
// tube can be reached only from the keyboard.
Action PadAction(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Action::MOVE_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Action::MOVE_RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Action::MOVE_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Action::MOVE_DOWN;
        case SDL_CONTROLLER_BUTTON_A:
            return Action::CONFIRM;
        case SDL_CONTROLLER_BUTTON_B:
            return Action::BACK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Action::UNDO;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Action::HINT;
        default:
            return Action::NONE;
    }
}

bool IsMove(Action action) {
    return action == Action::MOVE_LEFT || action == Action::MOVE_RIGHT || action == Action::MOVE_UP ||
           action == Action::MOVE_DOWN;
}

}  // namespace

Command Model_DeviceInput::CommandOf(const DevicePress& press) {
    // A press from a device that is neither keyboard nor pad leaves this default command
    // unchanged.
    Command command;
    if (press.device == InputDevice::KEYBOARD) {
        const auto key = static_cast<SDL_Keycode>(press.code);
        const int slot = DigitSlot(key);
        // Only PICK_SLOT carries a real slot; other key actions get -1. The tube handler relies on
        // this when it checks just the upper bound.
        command = slot >= 0 ? Command{Action::PICK_SLOT, slot} : Command{KeyAction(key), -1};
    } else if (press.device == InputDevice::GAMEPAD) {
        command = {PadAction(press.code), -1};
    }
    // A held digit or Enter would tap again and again; a held arrow walks on.
    if (press.repeat && !IsMove(command.action)) {
        return {};
    }
    return command;
}

const std::map<Model_UI::UIType, Model_DeviceInput::ScreenButtons>& Model_DeviceInput::ScreenButtonDict() {
    using UIType = Model_UI::UIType;
    // The paths stand in the order primary, back, previous, next, and an empty one means no such
    // button. An entry with four empty paths still differs from no entry: on a screen without
    // tubes, only a missing entry lets Back try the fallback paths. The map is built on the first
    // call and lives until the program ends, so pointers to its entries stay valid between calls.
    static const std::map<UIType, ScreenButtons> dict = {
        {UIType::PANEL_MAIN, {"BUT_Classic", "", "", ""}},
        {UIType::PANEL_MAIN_PLAY, {"", PLAY_SETTING_PATH, "", ""}},
        // The guide has no settings: going back there would leave the first level.
        {UIType::PANEL_GUIDE_PLAY, {"", "", "", ""}},
        // The win is taken with Next; there is nothing to go back to.
        {UIType::POPUP_LEVEL_WIN_LARGE, {"IMG_Panel/BUT_Next", "", "", ""}},
        {UIType::POPUP_SETTING, {"", "IMG_Panel/BUT_Exit", "", ""}},
        {UIType::POPUP_RATE, {"IMG_Panel/BUT_Rate", "IMG_Panel/BUT_Later", "", ""}},
        {UIType::POPUP_RATE_FINISHED, {"IMG_Panel/BUT_Exit", "IMG_Panel/BUT_Exit", "", ""}},
        {UIType::PANEL_TROPHY_ROOM,
         {"", "BUT_Back", "SCROLL_Trophys/PageButtons/BUT_PreviousPage",
          "SCROLL_Trophys/PageButtons/BUT_NextPage"}},
        {UIType::DEBUG_LEVEL_SET, {"", "IMG_Panel/BUT_Exit", "", ""}},
    };
    return dict;
}
