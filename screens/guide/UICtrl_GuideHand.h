// The guide hand's view: its picture and the endless tap animation (fade in, three presses,
// fade out, a pause, again).
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI.h"
#include "screens/guide/Model_GuideHand.h"

class UICtrl_GuideHand : public Base_View_UI {
public:
    static constexpr float FADE_TIME = 0.2f;
    static constexpr float PRESS_COUNT_TIME = 1.0f;
    static constexpr int PRESS_TIMES = 3;
    static constexpr float PAUSE_TIME = 0.5f;

    void PlayGuideHandClickAnim(Vector3 localScale);
    // Kills the animation and leaves the hand transparent.
    void StopGuideHandClickAnim();
    void StopAllAnims() override { StopGuideHandClickAnim(); }

    Image* GuideHandImg() const { return guideHandImg.Get(); }
    bool IsPlaying() const { return guideClickAnimSequence.IsActive(); }
    Model_GuideHand::PressState PressStateShown() const { return pressState; }

protected:
    void Awake() override;

private:
    void SetPressState(Model_GuideHand::PressState state);
    void SetAlpha(float alpha);

    Ref<Image> guideHandImg;
    SequenceHandle guideClickAnimSequence;
    Model_GuideHand::PressState pressState = Model_GuideHand::PressState::NORMAL;
};
