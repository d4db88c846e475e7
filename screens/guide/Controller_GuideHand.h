// The guide hand: drawn above the tubes, it taps where the player should tap next.
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "framework/Base_Controller_UI.h"
#include "screens/guide/UICtrl_GuideHand.h"

class Controller_GuideHand : public Base_Controller_UI<UICtrl_GuideHand> {
public:
    // Sets the hand's drawing order and stops any animation.
    void Init(const std::string& sortingLayerName, int sortingOrder);
    // Moves the hand's finger tip to a world position, then plays the tap animation.
    void PlayClickAnim(Vector3 position, Vector3 localScale);
    // Plays it where the hand is.
    void PlayClickAnim(Vector3 localScale);
    void StopClickAnim();
};
