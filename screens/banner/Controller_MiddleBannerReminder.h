// The reminder banner: a short text in the middle of the screen when a rewarded ad is not ready
// or the theme panel cannot be opened on this level. The flow shows it and starts it with Init;
// while shown, the same events replay it with their text. Its end tells the flow to hide it.
#pragma once

#include <cstdint>

#include "framework/Base_Controller_UI.h"
#include "game/Model_MiddleBannerReminder.h"
#include "screens/banner/UICtrl_MiddleBannerReminder.h"

class Controller_MiddleBannerReminder : public Base_Controller_UI<UICtrl_MiddleBannerReminder>,
                                        public Model_MiddleBannerReminder::Banner {
public:
    using ReminderMode = Model_MiddleBannerReminder::ReminderMode;

    void Init(ReminderMode mode) override;
    // Plays the show for `mode`, from its start. The flow and the banner's own listener both
    // answer each event; the second request for the same mode in the same frame changes nothing,
    // so one event plays (and sounds) once.
    void PlayAnim(ReminderMode mode);

    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;
    void HandleOnAdsNotReady();
    void HandleOnThemePanelOpenFailed();

protected:
    void Awake() override;
    void OnEnable() override { RegistMsgEvent(); }
    void OnDisable() override { RemoveMsgEvent(); }

private:
    std::int64_t lastPlayFrame = -1;
    ReminderMode lastPlayMode = ReminderMode::AD_NOT_READY;
};
