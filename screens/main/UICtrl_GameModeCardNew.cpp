// The mode card's texts, tap and refresh animation.
#include "screens/main/UICtrl_GameModeCardNew.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/Image.h"

namespace {

// Fills and animates one mode card. Awake finds the card's child nodes by path and keeps them as
// references; the setters and text getters test these before use, so a node that was not found
// makes a setter do nothing and a getter return an empty string. Taps go through onButtonClicked,
// and the refresh animation drives only the card's own scale, held in refreshAnim so that it can
// be stopped.
Text* TextAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
}

std::string TextOf(const Ref<Text>& text) {
    return text ? text->GetText() : std::string();
}

}  // namespace

void UICtrl_GameModeCardNew::Awake() {
    Base_View_UI::Awake();
    progressText = TextAt(*this, "Progress/TEXT_Progress");
    progressTrans = GetViewObj("Progress/TextureProgressBar");
    leftTimeTrans = GetViewObj("LeftTime");
    leftTimeText = TextAt(*this, "LeftTime/TEXT_LeftTime");
    gameButtonText = TextAt(*this, "TEXT_Name");
    trophyTrans = GetViewObj("IMG_Trophy");
}

void UICtrl_GameModeCardNew::RegistButtonClickAction() {
    // The listener reads onButtonClicked at each tap instead of copying it now, so a controller
    // may set or replace it after the buttons are registered.
    AddButtonClickListener(GetGameObject(), [this] {
        if (onButtonClicked) {
            onButtonClicked();
        }
    });
}

void UICtrl_GameModeCardNew::SetProgressText(const std::string& text) {
    if (Text* progress = progressText.Get()) {
        progress->SetText(text);
    }
}

void UICtrl_GameModeCardNew::SetProgressText(LocalizationData::ContentType type) {
    SetTextLocalizationContent(progressText.Get(), type);
}

void UICtrl_GameModeCardNew::SetLeftTime(const std::string& text) {
    if (GameObject* node = leftTimeTrans.Get()) {
        // The node's active flag is the only record of whether time is shown; LeftTimeText reads
        // it back.
        node->SetActive(!text.empty());
    }
    if (Text* left = leftTimeText.Get()) {
        left->SetText(text);
    }
}

void UICtrl_GameModeCardNew::SetButtonText(LocalizationData::ContentType type) {
    SetTextLocalizationContent(gameButtonText.Get(), type);
}

void UICtrl_GameModeCardNew::SetTrophySprite(std::shared_ptr<Sprite> sprite) {
    if (GameObject* node = trophyTrans.Get()) {
        if (Image* image = node->GetComponent<Image>()) {
            image->SetSprite(std::move(sprite));
        }
    }
}

void UICtrl_GameModeCardNew::PlayRefreshAnim(std::function<void()> onShrinkFinished,
                                             std::function<void()> onComplete) {
    // Puts the card back at CARD_SIZE, so the shrink starts from 2 even if the last run was cut
    // short. A full run then takes 0.3 + 0.5 = 0.8 s.
    StopRefreshAnim();
    GameObject* card = GetGameObject();
    refreshAnim =
        TweenMgr::NewSequence()
            .SetTarget(Ref<Object>(this))
            .Append(TweenMgr::Scale(card, Vector3(0, 0, 1), REFRESH_SHRINK_TIME).SetEase(Ease::OutQuart))
            .AppendCallback([onShrinkFinished = std::move(onShrinkFinished)] {
                // Runs while the card's scale is zero, so content changed here is not seen
                // changing.
                if (onShrinkFinished) {
                    onShrinkFinished();
                }
            })
            .Append(TweenMgr::Scale(card, Vector3(CARD_SIZE, CARD_SIZE, 1), REFRESH_GROW_TIME)
                        .SetEase(Ease::OutBack))
            .OnComplete([onComplete = std::move(onComplete)] {
                if (onComplete) {
                    onComplete();
                }
            });
}

void UICtrl_GameModeCardNew::StopRefreshAnim() {
    refreshAnim.Kill();
    refreshAnim = {};
    // A sequence killed halfway leaves the card at some scale between 0 and 2, hence the explicit
    // reset.
    GetGameObject()->Transform().SetLocalScale({CARD_SIZE, CARD_SIZE, 1});
}

std::string UICtrl_GameModeCardNew::ProgressText() const {
    return TextOf(progressText);
}
std::string UICtrl_GameModeCardNew::ButtonText() const {
    return TextOf(gameButtonText);
}

std::string UICtrl_GameModeCardNew::LeftTimeText() const {
    return leftTimeTrans && leftTimeTrans->ActiveSelf() ? TextOf(leftTimeText) : std::string();
}
