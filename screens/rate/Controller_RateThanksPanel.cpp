// The thank-you popup's place on the screen.
#include "screens/rate/Controller_RateThanksPanel.h"

#include "framework/Model_UI.h"

void Controller_RateThanksPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::RESULT_POPUP));
}
