// Keyboard and pad play: turns each key or pad press into what a tap would do on the topmost
// screen. On a screen with tubes, digits tap the tubes of the first ten slots, arrows move the
// focus ring and Enter taps the focused tube; the prop and corner keys press the play screen's
// own buttons. Elsewhere Enter presses a screen's primary button and Escape its close or back
// button. Every press goes through the same raycast as a tap at the button's centre, so a
// hidden, covered or not interactable button does not act.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/DevicePress.h"
#include "framework/Model_UI.h"
#include "framework/SceneSingleton.h"
#include "screens/input/FocusNavigator.h"
#include "screens/input/Model_DeviceInput.h"

class BaseSortMgr;
class FocusRing;

class DeviceInputMgr : public SceneSingleton<DeviceInputMgr> {
public:
    void HandleDevicePress(const DevicePress& press);

    // The shown screen drawn over every other (the reminder banner, which takes no input, aside);
    // nullptr when none is shown.
    static GameObject* TopScreen(Model_UI::UIType& type);
    // A tap at the centre of `button` when it is shown, interactable and not covered there; false
    // when it was not tapped.
    static bool PressButton(GameObject* button);

    // The slot the ring is on, -1 when none.
    int FocusSlot() const { return focusSlot; }
    FocusRing* Ring() const { return ring.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleOnTubeScreen(Model_DeviceInput::Command command, BaseSortMgr& level, GameObject& screen,
                            Model_UI::UIType type);
    void HandleOnOtherScreen(Model_DeviceInput::Action action, GameObject& screen, Model_UI::UIType type);
    void MoveFocus(BaseSortMgr& level, FocusNavigator::Direction direction);
    // Taps the body of the tube in `slot`; false when there is none or it is covered.
    static bool TapTube(BaseSortMgr& level, int slot);
    // The running level on the topmost screen, if that screen has one.
    static BaseSortMgr* LevelOn(GameObject* screen);
    // Keeps the ring on the focused tube of the level on screen, shown while keys or a pad play.
    void RefreshRing();

    Ref<BaseSortMgr> focusLevel;
    int focusSlot = -1;
    Ref<FocusRing> ring;
};
