// The trophy area's looks and animations.
#include "collections/trophy/UICtrl_TrophyArea.h"

#include "collections/trophy/Model_TrophyArea.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Image.h"

// Finds the trophy node, the glow and the star once, then drives their colours, the glow's
// rotation and the area's own scale. The ready and collected animations exclude each other,
// because each start kills both through KillStateAnims. The glow's rotation is a separate endless
// tween that outlives them and has to be stopped by itself. SetPopupAnimPara has to come before
// PlayCollectedAnim, which reads the flag and the scale stored there.
void UICtrl_TrophyArea::Awake() {
    Base_View_UI::Awake();
    trophyTrans = GetViewObj("Trophy");
    trophyAreaGlowTrans = GetViewObj("IMG_Glow");
    if (GameObject* glow = trophyAreaGlowTrans.Get()) {
        trophyAreaGlowImage = glow->GetComponent<Image>();
    }
    trophyAreaStarTrans = GetViewObj("IMG_Star");
    if (GameObject* star = trophyAreaStarTrans.Get()) {
        trophyAreaStarImage = star->GetComponent<Image>();
    }
}

// With the popup the area waits at scale 0, and in this class only PlayCollectedAnim grows it from
// there. Without it the area takes its scale at once, since no later animation sets it.
void UICtrl_TrophyArea::SetPopupAnimPara(bool isPopupAnim, float scale) {
    isPlayPopupAnim = isPopupAnim;
    targetScale = scale;
    const float shown = isPopupAnim ? 0.0f : scale;
    GetGameObject()->Transform().SetLocalScale({shown, shown, 1});
}

void UICtrl_TrophyArea::SetStarSprite(std::shared_ptr<Sprite> sprite) {
    if (Image* star = trophyAreaStarImage.Get()) {
        star->SetSprite(std::move(sprite));
    }
}

void UICtrl_TrophyArea::SetDisableView() {
    // Killed before the colours are set, or a running fade would overwrite them on its next step.
    KillStateAnims();
    StopGlowRotateAnim();
    if (Image* glow = trophyAreaGlowImage.Get()) {
        glow->SetColor(Model_TrophyArea::TROPHY_DISABLE_COLOR);
    }
    if (Image* star = trophyAreaStarImage.Get()) {
        star->SetColor(Model_TrophyArea::TROPHY_DISABLE_COLOR);
    }
}

void UICtrl_TrophyArea::PlayReadyAnim(std::function<void()> onComplete) {
    KillStateAnims();
    const float time = Model_TrophyArea::TROPHY_ANIM_TIME;
    // Both fades start at 0 and run side by side, so the sequence lasts one TROPHY_ANIM_TIME.
    trophyAreaReadyAnim =
        TweenMgr::NewSequence()
            .SetTarget(Ref<Object>(this))
            .Insert(0, ColorTo(trophyAreaGlowImage, Model_TrophyArea::TROPHY_READY_COLOR, time))
            .Insert(0, ColorTo(trophyAreaStarImage, Model_TrophyArea::TROPHY_DISABLE_COLOR, time))
            .OnComplete([onComplete = std::move(onComplete)] {
                // Calling an empty std::function throws, so a caller may pass none.
                if (onComplete) {
                    onComplete();
                }
            });
    // Starts together with the fades, but stays outside the sequence so that its endless loop has
    // no part in onComplete.
    PlayGlowRotateAnim();
}

void UICtrl_TrophyArea::PlayCollectedAnim(std::function<void()> onComplete) {
    KillStateAnims();
    const float time = Model_TrophyArea::TROPHY_ANIM_TIME;
    SequenceHandle sequence =
        TweenMgr::NewSequence()
            .SetTarget(Ref<Object>(this))
            .Insert(0, ColorTo(trophyAreaGlowImage, Model_TrophyArea::TROPHY_COLLECTED_COLOR, time));
    if (isPlayPopupAnim) {
        // Grows from the current scale, which is the 0 left by SetPopupAnimPara. The handle is
        // also kept in a member for KillStateAnims.
        trophyAreaPopupAnim = TweenMgr::Scale(GetGameObject(), Vector3(targetScale, targetScale, 1), time)
                                  .SetEase(Ease::OutBack);
        sequence.Insert(0, trophyAreaPopupAnim);
        sequence.Insert(0, ColorTo(trophyAreaStarImage, Model_TrophyArea::TROPHY_DISABLE_COLOR, time));
        PlayGlowRotateAnim();
    } else {
        StopGlowRotateAnim();
        sequence.Insert(0, ColorTo(trophyAreaStarImage, Model_TrophyArea::TROPHY_COLLECTED_COLOR, time));
    }
    sequence.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
    trophyAreaCollectedAnim = sequence;
}

void UICtrl_TrophyArea::PlayGlowRotateAnim() {
    // Ends the previous turn and resets the angle to 0, so two tweens never turn the glow at once.
    // A full 360 degrees from 0 ends where it began, which hides the jump of each restart.
    StopGlowRotateAnim();
    if (GameObject* glow = trophyAreaGlowTrans.Get()) {
        trophyAreaGlowRotateAnim = TweenMgr::LocalRotate(glow, 360.0f, Model_TrophyArea::GLOW_TURN_TIME)
                                       .SetEase(Ease::Linear)
                                       .SetLoops(-1, LoopType::Restart);
    }
}

void UICtrl_TrophyArea::StopGlowRotateAnim() {
    trophyAreaGlowRotateAnim.Kill();
    trophyAreaGlowRotateAnim = {};
    if (GameObject* glow = trophyAreaGlowTrans.Get()) {
        glow->Transform().SetLocalRotation(0);
    }
}

void UICtrl_TrophyArea::StopAllAnims() {
    KillStateAnims();
    StopGlowRotateAnim();
}

// Both lambdas hold their own copy of the Ref and test it on each call, because the image may go
// away while the tween runs.
TweenHandle UICtrl_TrophyArea::ColorTo(const Ref<Image>& image, Color target, float duration) {
    return TweenMgr::To(
               image, [image] { return image ? image->GetColor() : Color{}; },
               [image](Color c) {
                   if (image) {
                       image->SetColor(c);
                   }
               },
               target, duration)
        .SetEase(Ease::Linear);
}

void UICtrl_TrophyArea::KillStateAnims() {
    trophyAreaReadyAnim.Kill();
    trophyAreaCollectedAnim.Kill();
    trophyAreaPopupAnim.Kill();
    trophyAreaReadyAnim = {};
    trophyAreaCollectedAnim = {};
    trophyAreaPopupAnim = {};
}
