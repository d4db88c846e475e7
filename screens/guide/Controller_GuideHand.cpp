// Placing and animating the hand.
#include "screens/guide/Controller_GuideHand.h"

// Prepares the hand's drawing order, moves it and passes the start and stop of the tap animation
// to the view.
void Controller_GuideHand::Init(const std::string& sortingLayerName, int sortingOrder) {
    Base_View_GameElement::SetTransformCanvasSorting(GetGameObject(), sortingLayerName, sortingOrder);
    StopClickAnim();
}

void Controller_GuideHand::PlayClickAnim(Vector3 position, Vector3 localScale) {
    // Only x and y are taken from the position; its z plays no part.
    GetGameObject()->Transform().SetWorldPosition({position.x, position.y});
    PlayClickAnim(localScale);
}

void Controller_GuideHand::PlayClickAnim(Vector3 localScale) { viewCtrl->PlayGuideHandClickAnim(localScale); }

void Controller_GuideHand::StopClickAnim() { viewCtrl->StopGuideHandClickAnim(); }
