// The trophy's looks and animations.
#include "collections/trophy/UICtrl_Trophy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Draws a trophy as a cup, a banner with text and a row of stars, and animates them: a bounce in,
// the change to ready, the arrival of the stars and an endless pulse. Each animation has its own
// handle, and its Play method first stops an earlier run of the same kind. They share
// `initLocalScale` as the rest scale, where the bounce ends and to which a stopped bounce or pulse
// returns. Child parts are looked up once in Awake, and each use allows for a missing one.
void UICtrl_Trophy::Awake() {
    Base_View_UI::Awake();
    trophyImage = GetGameObject()->GetComponent<Image>();
    if (GameObject* banner = GetViewObj("IMG_Banner")) {
        trophyBannerImage = banner->GetComponent<Image>();
    }
    if (GameObject* info = GetViewObj("IMG_Banner/TEXT_Info")) {
        infoText = info->GetComponent<Text>();
    }
    trophyStarRootTrans = GetViewObj("StarRoot");
    if (GameObject* root = trophyStarRootTrans.Get()) {
        for (Image* star : root->GetComponentsInChildren<Image>(true)) {
            // An image on the root itself must not count as a star, or it would take the first
            // place in the row.
            if (star->GetGameObject() != root) {
                trophyStarImageArray.emplace_back(star);
            }
        }
    }
    // The node's own scale serves as the rest scale until SetLocalScale gives another; x stands
    // for both axes, as x and y are always set alike here.
    initLocalScale = GetGameObject()->Transform().LocalScale().x;
}

// Each colour lasts three levels, with one star more per level. Level 4 gives 4 % 3 + 1 = 2 stars
// in colour 4 / 3 = 1, the second. Level 11 is three stars in the last colour, and from 12 on the
// result stays there; negative levels read as 0.
Model_Trophy::StarInfo UICtrl_Trophy::GetStarInfo(int level) {
    const auto& colors = Model_Trophy::STAR_COLOR_HTML_LIST;
    const int colorCount = static_cast<int>(colors.size());
    const int maxStars = Model_Trophy::MAX_STAR_NUM;
    level = std::max(0, level);
    StarInfo info;
    std::string html;
    if (level < maxStars * colorCount) {
        info.Num = level % maxStars + 1;
        html = colors[static_cast<std::size_t>(level / maxStars)];
    } else {
        info.Num = maxStars;
        html = colors.back();
    }
    // A colour that does not parse becomes transparent, so the stars stay hidden.
    if (!Color::TryParseHex(html, info.Color)) {
        info.Color = Model_Trophy::TAG_DISABLE_COLOR;
    }
    return info;
}

// Centres the row on 0. With a pitch of 24 + 4 = 28, three stars stand at -28, 0 and 28, and two
// at -14 and 14.
Vector3 UICtrl_Trophy::GetStarLocalPosition(int starIndex, int starSumNum) {
    const float pitch = Model_Trophy::STAR_WIDTH + Model_Trophy::STAR_HORIZONTOAL_SPACING;
    return {(static_cast<float>(starIndex) - static_cast<float>(starSumNum - 1) * 0.5f) * pitch, 0, 0};
}

void UICtrl_Trophy::SetLocalPosition(Vector3 position) {
    GetGameObject()->Transform().SetLocalPosition(position);
}

void UICtrl_Trophy::SetLocalScale(float scale) {
    initLocalScale = scale;
    GetGameObject()->Transform().SetLocalScale({scale, scale, 1});
}

void UICtrl_Trophy::SetTrophyImageSprite(std::shared_ptr<Sprite> sprite) {
    if (Image* image = trophyImage.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

void UICtrl_Trophy::SetTrophyInfoText(const std::string& text) {
    if (Text* info = infoText.Get()) {
        info->SetText(text);
    }
}

void UICtrl_Trophy::SetRaycastTargetState(bool isTarget) {
    if (Image* image = trophyImage.Get()) {
        image->SetRaycastTarget(isTarget);
    }
}

void UICtrl_Trophy::ChangeViewDirect(State state) {
    switch (state) {
        case State::COLLECTED:
            SetTrophyImageColor(Model_Trophy::TROPHY_NORMAL_COLOR);
            SetTagViewDirect(true);
            SetStarViewDirect(true);
            break;
        case State::READY:
            SetTrophyImageColor(Model_Trophy::TROPHY_NORMAL_COLOR);
            SetTagViewDirect(true);
            SetStarViewDirect(false);
            // READY is not a still look, so callers that change the view directly stop the running
            // animations before they come here.
            PlayFinishedAnim();
            break;
        case State::DISABLE:
            SetTrophyImageColor(Model_Trophy::TROPHY_DISABLE_COLOR);
            SetTagViewDirect(false);
            SetStarViewDirect(false);
            break;
    }
}

void UICtrl_Trophy::SetTagViewDirect(bool isNormal) {
    // A disabled tag is greyed like the cup and stays visible. The transparent TAG_DISABLE_COLOR
    // is what hides stars.
    SetTagColor(isNormal ? Model_Trophy::TAG_NORMAL_COLOR : Model_Trophy::TROPHY_DISABLE_COLOR);
}

void UICtrl_Trophy::SetStarViewDirect(bool isShown) {
    const StarInfo info = GetStarInfo(starLevel);
    for (std::size_t i = 0; i < trophyStarImageArray.size(); ++i) {
        Image* star = trophyStarImageArray[i].Get();
        if (star == nullptr) {
            continue;
        }
        RectTransform& rect = star->GetGameObject()->Transform();
        // A collected animation that was cut short can leave a star at its start scale or on the
        // way to 1, so the scale is restored for hidden stars too.
        rect.SetLocalScale({1, 1, 1});
        if (isShown && static_cast<int>(i) < info.Num) {
            rect.SetLocalPosition(GetStarLocalPosition(static_cast<int>(i), info.Num));
            star->SetColor(info.Color);
        } else {
            rect.SetLocalPosition({0, 0, 0});
            star->SetColor(Model_Trophy::TAG_DISABLE_COLOR);
        }
    }
}

// ---- Animations

void UICtrl_Trophy::PlayShowAnim(float duration, std::function<void()> onComplete) {
    StopShowAnim();
    RectTransform& rect = GetGameObject()->Transform();
    rect.SetLocalScale({0, 0, 1});
    showAnim = TweenMgr::Scale(GetGameObject(), Vector3(initLocalScale, initLocalScale, 1), duration)
                   .SetEase(Ease::OutBounce)
                   .OnComplete([onComplete = std::move(onComplete)] {
                       if (onComplete) {
                           onComplete();
                       }
                   });
}

void UICtrl_Trophy::StopShowAnim() {
    // A bounce cut short can leave the trophy at any scale, even 0, so the rest scale is put back.
    // If none is running, the transform is left alone.
    if (showAnim.IsActive()) {
        showAnim.Kill();
        ResetRestTransform();
    }
    showAnim = {};
}

void UICtrl_Trophy::PlayTransReadyAnim(float duration, std::function<void()> onComplete) {
    StopTransReadyAnim();
    Ref<Image> image = trophyImage;
    Ref<Image> banner = trophyBannerImage;
    Ref<Text> info = infoText;
    // The blend starts from the colours on show, so nothing jumps if an earlier transition was cut
    // halfway; the disabled grey stands in for a missing image.
    const Color from = image ? image->GetColor() : Model_Trophy::TROPHY_DISABLE_COLOR;
    const Color tagFrom = banner ? banner->GetColor() : Model_Trophy::TROPHY_DISABLE_COLOR;
    // The banner comes to its normal colour with the cup, so that the end matches the direct look.
    transReadyAnim =
        TweenMgr::Float(0.0f, 1.0f, duration,
                        [this, from, tagFrom](float k) {
                            // One value drives both blends, so cup and tag arrive together. From a
                            // grey of 0.5, the cup stands at 0.75 when k is 0.5.
                            SetTrophyImageColor(Color::Lerp(from, Model_Trophy::TROPHY_NORMAL_COLOR, k));
                            SetTagColor(Color::Lerp(tagFrom, Model_Trophy::TAG_NORMAL_COLOR, k));
                        })
            .SetEase(Ease::Linear)
            .SetTarget(Ref<Object>(this))
            .OnComplete([onComplete = std::move(onComplete)] {
                if (onComplete) {
                    onComplete();
                }
            });
}

void UICtrl_Trophy::StopTransReadyAnim() {
    // This animation changes only colours, so there is no transform to restore. The colours stay
    // where they were, and the caller sets the next look.
    transReadyAnim.Kill();
    transReadyAnim = {};
}

void UICtrl_Trophy::PlayCollectedAnim(float duration, std::function<void()> onComplete) {
    StopFinishedAnim();
    StopCollectedAnim();
    // StopFinishedAnim restores the scale only if a pulse was running, so it is set here for every
    // other case.
    ResetRestTransform();
    const StarInfo info = GetStarInfo(starLevel);
    SequenceHandle sequence = TweenMgr::NewSequence().SetTarget(Ref<Object>(this));
    int shownStars = 0;
    for (std::size_t i = 0; i < trophyStarImageArray.size(); ++i) {
        Image* star = trophyStarImageArray[i].Get();
        if (star == nullptr) {
            continue;
        }
        // Stars are made transparent at once, as their fade begins only after 0.6 of the duration.
        star->SetColor(Model_Trophy::TAG_DISABLE_COLOR);
        GameObject* node = star->GetGameObject();
        if (static_cast<int>(i) >= info.Num) {
            node->Transform().SetLocalPosition({0, 0, 0});
            node->Transform().SetLocalScale({1, 1, 1});
            continue;
        }
        node->Transform().SetLocalPosition(GetStarLocalPosition(static_cast<int>(i), info.Num));
        node->Transform().SetLocalScale({STAR_COLLECTED_START_SCALE, STAR_COLLECTED_START_SCALE, 1});
        ++shownStars;
        // The getter and setter hold a Ref and test it at each use, since the image may be gone
        // before the sequence ends.
        Ref<Image> image = star;
        const Color target = info.Color;
        sequence.Insert(0.6f * duration, TweenMgr::To(
                                             image, [image] { return image ? image->GetColor() : Color{}; },
                                             [image](Color c) {
                                                 if (image) {
                                                     image->SetColor(c);
                                                 }
                                             },
                                             target, 0.2f * duration)
                                             .SetEase(Ease::Linear));
        // The scale is inserted at the same time as the fade, not appended after it, and every
        // star uses the same start. With a duration of 2 s, all of them fade in and come to scale
        // 1 between 1.2 and 1.6 s.
        sequence.Insert(0.6f * duration,
                        TweenMgr::Scale(node, Vector3(1, 1, 1), 0.2f * duration).SetEase(Ease::Linear));
    }
    // The stars settle at 0.8 of the duration; the pause after them makes the whole last the
    // duration (all of it when there is no star image to show).
    sequence.AppendInterval(shownStars > 0 ? 0.2f * duration : duration);
    sequence.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
    collectedAnim = sequence;
}

void UICtrl_Trophy::StopCollectedAnim() {
    collectedAnim.Kill();
    collectedAnim = {};
}

void UICtrl_Trophy::PlayFinishedAnim() {
    StopFinishedAnim();
    // The peak is worked out from the rest scale and not the current one, so repeated starts do
    // not make the trophy grow.
    const float pulse = initLocalScale * PULSE_SCALE;
    // With -1 loops the pulse has no end of its own, so it must be stopped when the trophy leaves
    // READY.
    finishedAnim =
        TweenMgr::Scale(GetGameObject(), Vector3(pulse, pulse, 1), PULSE_TIME).SetLoops(-1, LoopType::Yoyo);
}

void UICtrl_Trophy::StopFinishedAnim() {
    // The pulse can be cut anywhere in its swing, hence the return to the rest scale.
    if (finishedAnim.IsActive()) {
        finishedAnim.Kill();
        ResetRestTransform();
    }
    finishedAnim = {};
}

// Scale and rotation are back at rest after a bounce or pulse is cut, but colours and stars keep
// their last values until a look is set.
void UICtrl_Trophy::StopAllAnims() {
    StopShowAnim();
    StopTransReadyAnim();
    StopCollectedAnim();
    StopFinishedAnim();
}

// The endless pulse counts as well, so this stays true for as long as a ready trophy pulses.
bool UICtrl_Trophy::IsAnimPlaying() const {
    return showAnim.IsActive() || finishedAnim.IsActive() || transReadyAnim.IsActive() ||
           collectedAnim.IsActive();
}

// ---- Helpers

void UICtrl_Trophy::SetTrophyImageColor(Color color) {
    if (Image* image = trophyImage.Get()) {
        image->SetColor(color);
    }
}

// Banner and text take the same colour, which is why PlayTransReadyAnim can read the banner's
// alone as the start for both.
void UICtrl_Trophy::SetTagColor(Color color) {
    if (Image* banner = trophyBannerImage.Get()) {
        banner->SetColor(color);
    }
    if (Text* info = infoText.Get()) {
        info->SetColor(color);
    }
}

void UICtrl_Trophy::ResetRestTransform() {
    RectTransform& rect = GetGameObject()->Transform();
    rect.SetLocalScale({initLocalScale, initLocalScale, 1});
    rect.SetLocalRotation(0);
}
