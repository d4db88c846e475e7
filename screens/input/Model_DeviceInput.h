// What each key and pad button does in keyboard and pad play, and the buttons each screen offers
// to those commands. A command never acts by itself: it presses the screen's own button or taps a
// tube, so prices, forbiddance and ads apply as they do to a tap.
#pragma once

#include <map>
#include <string>

#include "engine/ui/DevicePress.h"
#include "framework/Model_UI.h"

class Model_DeviceInput {
public:
    enum class Action {
        NONE,
        PICK_SLOT,  // tap the tube of a slot
        MOVE_LEFT,
        MOVE_RIGHT,
        MOVE_UP,
        MOVE_DOWN,
        CONFIRM,  // tap the focused tube, or press the screen's primary button
        UNDO,
        HINT,
        RESTART,
        EXTRA_TUBE,
        BACK,  // close the topmost popup, or open the settings over play
    };
    struct Command {
        Action action = Action::NONE;
        // The slot for PICK_SLOT (0 to 9), else -1.
        int slot = -1;
        bool operator==(const Command&) const = default;
    };

    // Keys 1-9 pick slots 0-8 and 0 picks slot 9 (the keypad's digits too); arrows move; Enter,
    // keypad Enter and Space confirm; Z and Backspace undo; H hint; R restart; T extra tube;
    // Escape and the phone's back key go back. Pad: the D-pad moves, A confirms, B goes back, the
    // left shoulder undoes, the right one hints. A held key repeats only the moves.
    static Command CommandOf(const DevicePress& press);

    // Paths, from the screen object, of the buttons a screen offers to the commands; an empty path
    // is "none". The play screen's prop and corner buttons answer UNDO, HINT, RESTART, EXTRA_TUBE
    // and BACK; MOVE_LEFT and MOVE_RIGHT turn pages where a screen has them.
    struct ScreenButtons {
        std::string primary;
        std::string back;
        std::string previous;
        std::string next;
    };
    // The buttons of a screen type; a screen that is not listed is closed by the first of
    // FALLBACK_BACK_PATHS it has and has no primary button.
    static const std::map<Model_UI::UIType, ScreenButtons>& ScreenButtonDict();
    static inline const char* const FALLBACK_BACK_PATHS[] = {"IMG_Panel/BUT_Exit", "BUT_Exit", "BUT_Close",
                                                             "BUT_Back"};

    // The play screen's buttons for the prop and corner commands.
    static constexpr const char* PLAY_UNDO_PATH = "BUT_Prestep";
    static constexpr const char* PLAY_HINT_PATH = "BUT_RemindNext";
    static constexpr const char* PLAY_RESTART_PATH = "BUT_Restart";
    static constexpr const char* PLAY_EXTRA_TUBE_PATH = "BUT_Add";
    static constexpr const char* PLAY_SETTING_PATH = "BUT_Setting";
    // The part of a tube that takes taps.
    static constexpr const char* TUBE_BODY_PATH = "IMG_Default";
    // Slots that have a digit key.
    static constexpr int DIGIT_SLOTS = 10;
};
