// The splash's one show.
#include "screens/splash/Controller_SplashPanel.h"

#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"

// Places the splash canvas at the base scene's sorting order, then on start runs the logo show
// with the header's four timings and sends ON_SPLASH_END from its completion callback.
void Controller_SplashPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME, Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE));
}

void Controller_SplashPanel::Start() {
    viewCtrl->PlayLogoShowAnim(LOGO_DELAY, LOGO_FADE_IN, LOGO_STAY, LOGO_FADE_OUT,
                               [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_SPLASH_END); });
}
