// The settings popup: the sound, vibration, colour-mark and dead-end warning switches and their
// pictures, the theme panel (not
// on a level that shows only the top layers), sharing the game, and, when the remote
// configuration allows it, the debug level-and-coin setter behind a run of taps on the title.
// Close and home are the flow's to carry out. Listeners are registered while the popup is shown.
#pragma once

#include "framework/Base_Controller_UI.h"
#include "screens/setting/UICtrl_SettingPanel.h"

class Controller_SettingPanel : public Base_Controller_UI<UICtrl_SettingPanel> {
public:
    // Title taps that open the debug setter; far more than a player taps a title by chance.
    static constexpr int CHEAT_PANEL_CLICK_COUNT = 7;
    // Where the share began, as the share message tells it.
    static inline const std::string SHARE_SOURCE = "Setting";

    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

    void HandleOnThemeButtonClicked();
    void HandleOnShareButtonClicked();
    void HandleOnSoundSwitchClicked();
    void HandleOnVibrationSwitchClicked();
    void HandleOnSoundSwitchStateChanged();
    void HandleOnVibrationSwitchStateChanged();
    void HandleOnColorMarkSwitchClicked();
    void HandleOnDeadEndWarningSwitchClicked();
    void HandleOnColorMarkSwitchStateChanged();
    void HandleOnDeadEndWarningSwitchStateChanged();
    // Counts only while `allow_cheat_button` is on; the count lives as long as the popup object.
    void HandleOnTitleImageClicked();

    int ClickCount() const { return clickCount; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override { RegistMsgEvent(); }
    void OnDisable() override { RemoveMsgEvent(); }

private:
    int clickCount = 0;
};
