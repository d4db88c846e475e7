// Keyboard and pad play on the fixed clock: each key and pad button presses the button a tap
// would, a forbidden or covered button does not act, digits and the focus ring tap tubes, Escape
// closes the topmost popup, and a key travels SDL's event queue like a real one.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/LevelShortcut.h"
#include "app/ScriptDeviceCommands.h"
#include "engine/ui/Image.h"
#include "framework/Model_Message.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/Game.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "screens/input/DeviceInputMgr.h"
#include "screens/input/FocusRing.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using UI = Model_Message::UI;
using UIType = Model_UI::UIType;

class DeviceInputTest : public ScreenTest {
protected:
    // Classic level 1 with stock of every prop and, unless told, one pour made so that undo is
    // allowed too.
    void OpenLevel(bool pourFirst = true) {
        DataMgr::Instance()->SetAddContainerPropNum(2);
        DataMgr::Instance()->SetBackPrestepPropNum(2);
        DataMgr::Instance()->SetRemindPropNum(2);
        rules = LevelShortcut::Open({Model_Sort::GameMode::CLASSIC, 1, 1});
        ASSERT_NE(rules, nullptr);
        engine.StepSeconds(1.5);
        if (pourFirst) {
            Key(SDLK_1);
            Key(SDLK_4);
            engine.StepSeconds(1.5);
        }
    }
    void Key(SDL_Keycode key) { Press({InputDevice::KEYBOARD, static_cast<int>(key), false}); }
    void Pad(SDL_GameControllerButton button) {
        Press({InputDevice::GAMEPAD, static_cast<int>(button), false});
    }
    void Press(const DevicePress& press) {
        engine.Events().Press(press);
        engine.Step();
    }
    std::size_t Layers(int slot) const {
        return rules->ContainerCtrlList()[static_cast<std::size_t>(slot)]->ColorDataStack().size();
    }
    bool Shown(UIType type) const {
        const auto& screens = Model_UI::Instance()->existUIObjDict;
        const auto it = screens.find(type);
        return it != screens.end() && it->second && it->second->ActiveInHierarchy();
    }
    static FocusRing* Ring() { return DeviceInputMgr::Instance()->Ring(); }

    BaseSortMgr* rules = nullptr;
};

TEST_F(DeviceInputTest, EachKeyAndPadButtonPressesThePlayScreensButtonForIt) {
    struct Case {
        DevicePress press;
        const std::string& message;
    };
    const auto key = [](SDL_Keycode code) {
        return DevicePress{InputDevice::KEYBOARD, static_cast<int>(code), false};
    };
    const auto pad = [](SDL_GameControllerButton code) {
        return DevicePress{InputDevice::GAMEPAD, static_cast<int>(code), false};
    };
    const Case cases[] = {
        {key(SDLK_z), UI::ON_BTN_PRESTEP_CLICKED},
        {key(SDLK_BACKSPACE), UI::ON_BTN_PRESTEP_CLICKED},
        {pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), UI::ON_BTN_PRESTEP_CLICKED},
        {key(SDLK_h), UI::ON_BTN_REMIND_NEXT_CLICKED},
        {pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), UI::ON_BTN_REMIND_NEXT_CLICKED},
        {key(SDLK_t), UI::ON_BTN_ADD_CONTAINER_CLICKED},
        {key(SDLK_ESCAPE), UI::ON_BTN_SETTING_CLICKED},
        {key(SDLK_AC_BACK), UI::ON_BTN_SETTING_CLICKED},
        {pad(SDL_CONTROLLER_BUTTON_B), UI::ON_BTN_SETTING_CLICKED},
        {key(SDLK_r), UI::ON_BTN_RESTART_CLICKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " from code " + std::to_string(c.press.code));
        // Each press on a fresh level with nothing open over it.
        UIMgr::Instance()->RemoveUI(UIType::POPUP_SETTING, false);
        OpenLevel();
        int& hits = Count(c.message);
        int& otherHits = Count(UI::ON_BTN_SKIP_CLICKED);
        Press(c.press);
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(otherHits, 0);
    }
}

TEST_F(DeviceInputTest, KeysOutsideTheTableAndHeldNonMoveKeysDoNothing) {
    const struct {
        DevicePress press;
        Model_DeviceInput::Command command;
    } cases[] = {
        {{InputDevice::KEYBOARD, SDLK_1, false}, {Model_DeviceInput::Action::PICK_SLOT, 0}},
        {{InputDevice::KEYBOARD, SDLK_9, false}, {Model_DeviceInput::Action::PICK_SLOT, 8}},
        {{InputDevice::KEYBOARD, SDLK_0, false}, {Model_DeviceInput::Action::PICK_SLOT, 9}},
        {{InputDevice::KEYBOARD, SDLK_KP_3, false}, {Model_DeviceInput::Action::PICK_SLOT, 2}},
        {{InputDevice::KEYBOARD, SDLK_SPACE, false}, {Model_DeviceInput::Action::CONFIRM, -1}},
        {{InputDevice::KEYBOARD, SDLK_KP_ENTER, false}, {Model_DeviceInput::Action::CONFIRM, -1}},
        {{InputDevice::GAMEPAD, SDL_CONTROLLER_BUTTON_A, false}, {Model_DeviceInput::Action::CONFIRM, -1}},
        {{InputDevice::GAMEPAD, SDL_CONTROLLER_BUTTON_DPAD_UP, true},
         {Model_DeviceInput::Action::MOVE_UP, -1}},
        {{InputDevice::KEYBOARD, SDLK_LEFT, true}, {Model_DeviceInput::Action::MOVE_LEFT, -1}},
        // A held key taps once, not once per repeat.
        {{InputDevice::KEYBOARD, SDLK_RETURN, true}, {}},
        {{InputDevice::KEYBOARD, SDLK_2, true}, {}},
        {{InputDevice::KEYBOARD, SDLK_z, true}, {}},
        {{InputDevice::KEYBOARD, SDLK_q, false}, {}},
        {{InputDevice::GAMEPAD, SDL_CONTROLLER_BUTTON_Y, false}, {}},
        // A pad button code is not read as the key of the same number.
        {{InputDevice::GAMEPAD, SDLK_z, false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.code));
        EXPECT_EQ(Model_DeviceInput::CommandOf(c.press), c.command);
    }
}

TEST_F(DeviceInputTest, AForbiddenOrCoveredButtonIsNotPressedByItsKey) {
    OpenLevel(false);
    int& undo = Count(UI::ON_BTN_PRESTEP_CLICKED);
    // Nothing to undo at the start of a level: the button is disabled.
    Key(SDLK_z);
    EXPECT_EQ(undo, 0);
    // While a pour runs every prop is forbidden.
    int& hint = Count(UI::ON_BTN_REMIND_NEXT_CLICKED);
    Key(SDLK_1);
    Key(SDLK_4);
    Key(SDLK_h);
    EXPECT_EQ(hint, 0);
    engine.StepSeconds(1.5);
    // With the settings popup over the play screen the play screen's keys do not reach it.
    Key(SDLK_ESCAPE);
    engine.StepSeconds(0.6);
    ASSERT_TRUE(Shown(UIType::POPUP_SETTING));
    const std::size_t before = Layers(1);
    Key(SDLK_z);
    Key(SDLK_2);
    EXPECT_EQ(undo, 0);
    EXPECT_EQ(Layers(1), before);
    EXPECT_EQ(rules->ChosenContainerCtrl(), nullptr);
}

TEST_F(DeviceInputTest, DigitsAndTheFocusedTubeTapTubesAsTapsDo) {
    OpenLevel(false);
    const std::size_t from = Layers(0);
    const std::size_t to = Layers(3);
    Key(SDLK_1);
    EXPECT_EQ(rules->ChosenContainerCtrl(), rules->ContainerCtrlList()[0].Get());
    Key(SDLK_4);
    engine.StepSeconds(1.5);
    EXPECT_LT(Layers(0), from);
    EXPECT_GT(Layers(3), to);
    // A digit past the level's tubes does nothing.
    Key(SDLK_0);
    EXPECT_EQ(rules->ChosenContainerCtrl(), nullptr);
    EXPECT_EQ(DeviceInputMgr::Instance()->FocusSlot(), 3);
    // The ring walks from slot 3 and A lifts the tube it is on (slot 4 is still empty).
    Key(SDLK_RIGHT);
    EXPECT_EQ(DeviceInputMgr::Instance()->FocusSlot(), 4);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(DeviceInputMgr::Instance()->FocusSlot(), 2);
    Pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(rules->ChosenContainerCtrl(), rules->ContainerCtrlList()[2].Get());
}

TEST_F(DeviceInputTest, TheRingShowsForKeysAroundItsTubeAndHidesOnATap) {
    OpenLevel(false);
    Key(SDLK_RIGHT);
    ASSERT_NE(Ring(), nullptr);
    engine.Step();
    EXPECT_TRUE(Ring()->IsShown());
    EXPECT_EQ(DeviceInputMgr::Instance()->FocusSlot(), 0);
    // The ring lies around the tube's body: same centre, a little larger, in the selection green.
    GameObject* body = rules->ContainerCtrlList()[0]->GetGameObject()->FindChild("IMG_Default");
    ASSERT_NE(body, nullptr);
    const Vector2 bodyCentre = EventSystem::ScreenCenterOf(*body, engine.Width(), engine.Height());
    const Vector2 ringCentre =
        EventSystem::ScreenCenterOf(*Ring()->GetGameObject(), engine.Width(), engine.Height());
    EXPECT_NEAR(ringCentre.x, bodyCentre.x, 1);
    EXPECT_NEAR(ringCentre.y, bodyCentre.y, 1);
    // Scan left from the body's middle to the first bright green pixel: the ring's line.
    bool green = false;
    for (int x = static_cast<int>(bodyCentre.x); x > 0 && !green; --x) {
        const Pixel p = ReadPixel(engine, x, static_cast<int>(bodyCentre.y));
        green = p.g > 180 && p.r < 140 && p.b < 170;
    }
    EXPECT_TRUE(green);
    // A tap with the mouse or a finger puts the ring away.
    engine.Events().Click(bodyCentre);
    engine.Step();
    EXPECT_FALSE(Ring()->IsShown());
}

TEST_F(DeviceInputTest, EscapeClosesTheTopmostPopupAndEnterPressesThePrimaryButton) {
    OpenLevel(false);
    Game::Instance()->PopUpSettingPanel();
    engine.StepSeconds(0.6);
    Game::Instance()->PopUpRatePanel();
    engine.StepSeconds(0.6);
    ASSERT_TRUE(Shown(UIType::POPUP_RATE));
    int& later = Count(UI::ON_BTN_SETTING_EXIT_CLICKED);
    // The rating popup is on top: Escape answers it (later) and leaves the settings open.
    Key(SDLK_ESCAPE);
    engine.StepSeconds(0.6);
    EXPECT_FALSE(Shown(UIType::POPUP_RATE));
    EXPECT_TRUE(Shown(UIType::POPUP_SETTING));
    EXPECT_EQ(later, 0);
    Pad(SDL_CONTROLLER_BUTTON_B);
    engine.StepSeconds(0.6);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(Shown(UIType::POPUP_SETTING));
}

TEST_F(DeviceInputTest, EnterOnTheMainScreenStartsClassicPlay) {
    ASSERT_NE(UIMgr::Instance()->CreatUI(UIType::PANEL_MAIN, Model_UI::CanvasType::EXPAND), nullptr);
    engine.StepSeconds(1);
    int& classic = Count(Model_Message::Game::ON_CLASSIC_GAME_START);
    Key(SDLK_RETURN);
    EXPECT_EQ(classic, 1);
}

TEST_F(DeviceInputTest, AKeyPushedOnSdlsQueueReachesTheGameInTheNextFrame) {
    OpenLevel(false);
    ASSERT_TRUE(ScriptDeviceCommands::PushKey(SDLK_1));
    EXPECT_EQ(rules->ChosenContainerCtrl(), nullptr);
    engine.Step();
    EXPECT_EQ(rules->ChosenContainerCtrl(), rules->ContainerCtrlList()[0].Get());
    ASSERT_TRUE(ScriptDeviceCommands::PushPadButton(SDL_CONTROLLER_BUTTON_A));
    engine.Step();
    EXPECT_EQ(rules->ChosenContainerCtrl(), nullptr);
    EXPECT_EQ(engine.Events().LastDevice(), InputDevice::GAMEPAD);
}

}  // namespace
