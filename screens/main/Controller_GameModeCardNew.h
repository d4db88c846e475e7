// Base of the two mode cards of the main screen: the progress towards the card's next trophy,
// the time left, the enabled state (a 0.5 s fade through NormalButtonStateCtrl) and the refresh
// animation. The card data and what a tap sends belong to the challenge and classic cards.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "framework/CustomDateTime.h"
#include "screens/main/UICtrl_GameModeCardNew.h"

class NormalButtonStateCtrl;
class TextureProgressBarCtrl;

class Controller_GameModeCardNew : public Base_Controller_UI<UICtrl_GameModeCardNew> {
public:
    static inline const std::string PROGRESS_FORMAT = "{0} / {1}";
    static inline const std::string LEFT_TIME_FORMAT = "{0}d {1}h";

    // "current / trophy" and a bar at (current - 1) / trophy, clamped to 0..1.
    void SetProgress(int currentLevel, int trophyLevel);
    // "Nd Nh" for a positive span (under an hour reads 0d 1h); nothing shown for zero or less.
    void SetLeftTime(CustomDateTime::TimeSpan span);
    // The left-time text of a span; empty for zero or less.
    static std::string GetLeftTimeText(CustomDateTime::TimeSpan span);
    void PlayRefreshAnim(std::function<void()> onShrinkFinished, std::function<void()> onComplete);

    TextureProgressBarCtrl* ProgressCtrl() const { return progressCtrl.Get(); }
    NormalButtonStateCtrl* ButtonStateCtrl() const { return buttonStateCtrl.Get(); }
    bool IsEnabled() const;

protected:
    void Awake() override;
    // Enables or disables the card with the state fade, and sets what a tap does.
    void SetButtonAction(bool isEnable, std::function<void()> onClicked);

    Ref<TextureProgressBarCtrl> progressCtrl;
    Ref<NormalButtonStateCtrl> buttonStateCtrl;
};
