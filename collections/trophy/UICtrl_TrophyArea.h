// The view of a trophy area: the trophy node "Trophy", the glow "IMG_Glow" that turns behind a
// collected trophy and the mode's star "IMG_Star". Its own scale pops from 0 when it plays the
// popup animation.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "framework/Base_View_UI.h"

class Image;
class Sprite;

class UICtrl_TrophyArea : public Base_View_UI {
public:
    void SetPopupAnimPara(bool isPopupAnim, float scale);
    void SetStarSprite(std::shared_ptr<Sprite> sprite);
    // Stops the ready, collected and glow animations; glow and star invisible.
    void SetDisableView();
    // The glow fades half in and the star out over TROPHY_ANIM_TIME, then turns.
    void PlayReadyAnim(std::function<void()> onComplete);
    // The glow comes in fully. With the popup animation the area also grows to its scale with an
    // overshoot, the glow turns and the star fades out; without it the glow stops turning and the
    // star comes in. `onComplete` runs after TROPHY_ANIM_TIME.
    void PlayCollectedAnim(std::function<void()> onComplete);
    void PlayGlowRotateAnim();
    void StopGlowRotateAnim();
    void StopAllAnims() override;

    GameObject* TrophyTrans() const { return trophyTrans.Get(); }
    Image* GlowImage() const { return trophyAreaGlowImage.Get(); }
    Image* StarImage() const { return trophyAreaStarImage.Get(); }
    bool IsPlayPopupAnim() const { return isPlayPopupAnim; }
    float TargetScale() const { return targetScale; }
    bool IsGlowTurning() const { return trophyAreaGlowRotateAnim.IsActive(); }

protected:
    void Awake() override;

private:
    static TweenHandle ColorTo(const Ref<Image>& image, Color target, float duration);
    void KillStateAnims();

    bool isPlayPopupAnim = false;
    float targetScale = 1;
    Ref<GameObject> trophyTrans;
    Ref<GameObject> trophyAreaGlowTrans;
    Ref<Image> trophyAreaGlowImage;
    Ref<GameObject> trophyAreaStarTrans;
    Ref<Image> trophyAreaStarImage;
    TweenHandle trophyAreaGlowRotateAnim;
    TweenHandle trophyAreaPopupAnim;
    SequenceHandle trophyAreaReadyAnim;
    SequenceHandle trophyAreaCollectedAnim;
};
