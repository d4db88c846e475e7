// The hand's tap animation.
#include "screens/guide/UICtrl_GuideHand.h"

#include "engine/tween/TweenMgr.h"
#include "framework/CustomColor.h"

// Runs a looping tap animation on a single image. Awake finds the image, and playing builds one
// endless sequence out of alpha fades and a counter that swaps the picture. The tween callbacks
// write through SetAlpha and SetPressState, which look the image up again on each call and do
// nothing once it is gone.
void UICtrl_GuideHand::Awake() {
    Base_View_UI::Awake();
    if (GameObject* hand = GetViewObj("IMG_GuideHand")) {
        guideHandImg = hand->GetComponent<Image>();
    }
}

void UICtrl_GuideHand::PlayGuideHandClickAnim(Vector3 localScale) {
    // Without this, a second call would leave two sequences writing the same alpha and picture.
    guideClickAnimSequence.Kill();
    Image* image = guideHandImg.Get();
    if (image == nullptr) {
        return;
    }
    image->GetGameObject()->Transform().SetLocalScale(localScale);
    SetPressState(Model_GuideHand::PressState::NORMAL);
    image->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
    const Ref<Object> target(image);
    const auto fade = [this, target](float to) {
        return TweenMgr::To(
            target, [this] { return guideHandImg ? guideHandImg->GetColor().a : 0.0f; },
            [this](float a) { SetAlpha(a); }, to, FADE_TIME);
    };
    // A count of 0..100 per press: the pressed picture from 50 on.
    const auto press = [this, target] {
        // The count is linear, so each one-second loop shows the normal picture for half a second
        // and the pressed one for the other half. Three loops make a full cycle last 0.2 + 3 + 0.2
        // + 0.5 = 3.9 seconds.
        return TweenMgr::Float(0, 100, PRESS_COUNT_TIME,
                               [this](float count) {
                                   SetPressState(count >= 50 ? Model_GuideHand::PressState::PRESS
                                                             : Model_GuideHand::PressState::NORMAL);
                               })
            .SetTarget(target)
            .SetEase(Ease::Linear)
            .SetLoops(PRESS_TIMES);
    };
    guideClickAnimSequence = TweenMgr::NewSequence()
                                 .Append(fade(1))
                                 .Append(press())
                                 .Append(fade(0))
                                 .AppendInterval(PAUSE_TIME)
                                 .SetTarget(target)
                                 .SetLoops(-1);
}

void UICtrl_GuideHand::StopGuideHandClickAnim() {
    guideClickAnimSequence.Kill();
    guideClickAnimSequence = {};
    SetAlpha(0);
}

void UICtrl_GuideHand::SetPressState(Model_GuideHand::PressState state) {
    // The sprite test matters on the first call: pressState already starts as NORMAL, yet the
    // image may still have no picture.
    if (state == pressState && guideHandImg && guideHandImg->GetSprite() != nullptr) {
        return;
    }
    pressState = state;
    if (Image* image = guideHandImg.Get()) {
        // When the asset is missing the image keeps its former picture, though pressState has
        // already changed.
        if (auto sprite = Model_GuideHand::Instance()->GuideHandSprite(state)) {
            image->SetSprite(sprite);
        }
    }
}

void UICtrl_GuideHand::SetAlpha(float alpha) {
    if (Image* image = guideHandImg.Get()) {
        Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
}
