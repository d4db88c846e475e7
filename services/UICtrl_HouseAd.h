// The house-ad card's view: the feature art (sample tubes of a theme, the two trophies, or the
// challenge season's progress), its title and caption, the countdown pill and bar, and the close
// and continue buttons.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Base_View_UI.h"
#include "services/Model_HouseAd.h"

class Controller_Container;

class UICtrl_HouseAd : public Base_View_UI {
public:
    static inline const std::string COUNT_PATH = "IMG_Timer/TEXT_Count";
    static inline const std::string CLOSE_PATH = "BUT_Close";
    static inline const std::string CONTINUE_PATH = "IMG_Panel/BUT_Continue";
    static inline const std::string FEATURE_PATH = "IMG_Panel/BUT_Feature";

    std::function<void()> onCloseClicked;
    std::function<void()> onFeatureClicked;

    void RegistButtonClickAction() override;

    // Shows the feature's art and texts; a theme card takes its sample tubes from the pool.
    void ShowFeature(Model_HouseAd::Feature feature);
    // The whole seconds left and the part of the countdown gone (0..1).
    void SetCountdown(int secondsLeft, float progress);
    // The reward is earned: the countdown gives way to the continue button.
    void SetRewardEarned();
    // Gives the sample tubes back to the pool.
    void ReleaseTubes();

    std::string TitleText() const;
    std::string CaptionText() const;
    std::string CountText() const;
    bool IsContinueShown() const;

private:
    void ShowTheme();
    void ShowTrophies();
    void ShowSeason();
    Text* TextAt(const std::string& path) const;
    void SetFillWidth(const std::string& trackPath, float progress);

    std::vector<Ref<Controller_Container>> tubes;
};
