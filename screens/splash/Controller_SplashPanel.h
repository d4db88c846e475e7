// The splash screen: on its first start it plays the logo's show once and then announces its end;
// the flow opens the loading screen and destroys the splash.
#pragma once

#include "framework/Base_Controller_UI.h"
#include "screens/splash/UICtrl_SplashPanel.h"

class Controller_SplashPanel : public Base_Controller_UI<UICtrl_SplashPanel> {
public:
    static constexpr float LOGO_DELAY = 0.2f;
    static constexpr float LOGO_FADE_IN = 0.5f;
    static constexpr float LOGO_STAY = 1.0f;
    static constexpr float LOGO_FADE_OUT = 0.5f;

protected:
    void Awake() override;
    void Start() override;
};
