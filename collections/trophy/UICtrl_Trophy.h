// The view of one trophy: the cup picture on the trophy node itself, the banner with its info
// text ("IMG_Banner/TEXT_Info"), and the star images under "StarRoot" that show its star level.
// Every animation starts from and returns to the rest scale given at Init.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collections/trophy/Model_Trophy.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "framework/Base_View_UI.h"

class Image;
class Sprite;

class UICtrl_Trophy : public Base_View_UI {
public:
    using State = Model_Trophy::State;
    using StarInfo = Model_Trophy::StarInfo;

    // The scale the collected stars drop in from.
    static constexpr float STAR_COLLECTED_START_SCALE = 5.5f;
    static constexpr float PULSE_SCALE = 1.15f;
    static constexpr float PULSE_TIME = 1.0f;

    // Star level n: 1, 2, 3 stars of the n / 3-th colour for the first twelve, three of the last
    // colour after; a colour that does not parse gives invisible stars.
    static StarInfo GetStarInfo(int starLevel);
    // Star `starIndex` of `starSumNum`, centred under the star root.
    static Vector3 GetStarLocalPosition(int starIndex, int starSumNum);

    void SetLocalPosition(Vector3 position);
    // Also the rest scale of every animation.
    void SetLocalScale(float scale);
    void SetTrophyImageSprite(std::shared_ptr<Sprite> sprite);
    void SetTrophyInfoText(const std::string& text);
    void SetRaycastTargetState(bool isTarget);
    void SetStarLevel(int level) { starLevel = level; }
    void ChangeViewDirect(State state);
    // Banner and info text in the normal colour, or greyed.
    void SetTagViewDirect(bool isNormal);
    // The stars of the level in place and in colour, or none.
    void SetStarViewDirect(bool isShown);

    // Grows from nothing to the rest scale with a bounce.
    void PlayShowAnim(float duration, std::function<void()> onComplete);
    void StopShowAnim();
    // The cup turns from grey to its colours.
    void PlayTransReadyAnim(float duration, std::function<void()> onComplete);
    void StopTransReadyAnim();
    // The stars drop in at 0.6 of the duration and settle by 0.8.
    void PlayCollectedAnim(float duration, std::function<void()> onComplete);
    void StopCollectedAnim();
    // The ready pulse, endless; stopping it restores the rest scale.
    void PlayFinishedAnim();
    void StopFinishedAnim();
    void StopAllAnims() override;

    int StarLevel() const { return starLevel; }
    float InitLocalScale() const { return initLocalScale; }
    Image* TrophyImage() const { return trophyImage.Get(); }
    Image* TrophyBannerImage() const { return trophyBannerImage.Get(); }
    Text* InfoText() const { return infoText.Get(); }
    const std::vector<Ref<Image>>& TrophyStarImageArray() const { return trophyStarImageArray; }
    bool IsPulsing() const { return finishedAnim.IsActive(); }
    bool IsAnimPlaying() const;

protected:
    void Awake() override;

private:
    void SetTrophyImageColor(Color color);
    void SetTagColor(Color color);
    void ResetRestTransform();

    int starLevel = 0;
    float initLocalScale = 1;
    Ref<Image> trophyImage;
    Ref<Image> trophyBannerImage;
    Ref<Text> infoText;
    Ref<GameObject> trophyStarRootTrans;
    std::vector<Ref<Image>> trophyStarImageArray;
    TweenHandle showAnim;
    TweenHandle finishedAnim;
    TweenHandle transReadyAnim;
    SequenceHandle collectedAnim;
};
