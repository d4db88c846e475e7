// The view of a mode card on the main screen. The whole card is the button; it shows the mode's
// name, the progress towards its next trophy ("Progress/TEXT_Progress" over the bar
// "Progress/TextureProgressBar"), the trophy it leads to ("IMG_Trophy") and, for the challenge,
// the time left in the season ("LeftTime"). A tap runs onButtonClicked, which the card
// controllers set (none: the tap does nothing).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "framework/Base_View_UI.h"

class Sprite;

class UICtrl_GameModeCardNew : public Base_View_UI {
public:
    // The card's resting scale.
    static constexpr float CARD_SIZE = 2.0f;
    static constexpr float REFRESH_SHRINK_TIME = 0.3f;
    static constexpr float REFRESH_GROW_TIME = 0.5f;

    void RegistButtonClickAction() override;

    void SetProgressText(const std::string& text);
    void SetProgressText(LocalizationData::ContentType type);
    // An empty text hides "LeftTime".
    void SetLeftTime(const std::string& text);
    void SetButtonText(LocalizationData::ContentType type);
    void SetTrophySprite(std::shared_ptr<Sprite> sprite);
    // Stops a running one first. The card shrinks to nothing (0.3 s, OutQuart), `onShrinkFinished`
    // runs, the card grows back to CARD_SIZE (0.5 s, OutBack), then `onComplete` if given.
    void PlayRefreshAnim(std::function<void()> onShrinkFinished, std::function<void()> onComplete);
    // Also puts the card back at its resting scale.
    void StopRefreshAnim();
    void StopAllAnims() override { StopRefreshAnim(); }

    std::function<void()> onButtonClicked;

    GameObject* ProgressTrans() const { return progressTrans.Get(); }
    GameObject* GameButtonTrans() const { return GetGameObject(); }
    std::string ProgressText() const;
    std::string ButtonText() const;
    // The left-time text, empty while "LeftTime" is hidden.
    std::string LeftTimeText() const;
    bool IsRefreshAnimPlaying() const { return refreshAnim.IsActive(); }

protected:
    void Awake() override;

private:
    Ref<Text> progressText;
    Ref<GameObject> progressTrans;
    Ref<GameObject> leftTimeTrans;
    Ref<Text> leftTimeText;
    Ref<Text> gameButtonText;
    Ref<GameObject> trophyTrans;
    SequenceHandle refreshAnim;
};
