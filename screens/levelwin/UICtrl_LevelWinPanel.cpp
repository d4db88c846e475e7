// The level-win view's texts, buttons and amount animation.
#include "screens/levelwin/UICtrl_LevelWinPanel.h"

#include "engine/tween/TweenMgr.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {
// Finds the popup's nodes once, fills in their texts and runs the count-up of the reward amount.
// Button presses leave as messages, and the controller that listens for them decides what is paid
// and calls back into the setters and the animation. A text that was not found leaves an empty
// reference, and the setters then do nothing. The count-up is held in one sequence handle, so a
// single count at a time writes the amount.
Text* TextAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
}
}  // namespace

void UICtrl_LevelWinPanel::Awake() {
    Base_View_UI_Popup::Awake();
    coinBoxTrans = GetViewObj("CoinBox");
    coinText = TextAt(*this, "IMG_Panel/RewardCoin/TEXT_Value");
    multiCoinButtonTrans = GetViewObj("IMG_Panel/BUT_MultiCoin");
    multiCoinButtonCoeffText = TextAt(*this, "IMG_Panel/BUT_MultiCoin/TEXT_MultiNum");
    nextButtonTrans = GetViewObj("IMG_Panel/BUT_Next");
}

void UICtrl_LevelWinPanel::Start() {
    using Type = LocalizationData::ContentType;
    SetTextLocalizationContent(TextAt(*this, "IMG_Panel/IMG_Banner/TEXT_Title"), Type::TITLE_VICTORY);
    SetTextLocalizationContent(TextAt(*this, "IMG_Panel/BUT_Next/TEXT_Name"), Type::BTN_LEVEL_WIN_NEXT);
    SetTextLocalizationContent(TextAt(*this, "IMG_Panel/BUT_MultiCoin/TEXT_Name"),
                               Type::BTN_LEVEL_WIN_MULTI_COIN);
}

void UICtrl_LevelWinPanel::RegistButtonClickAction() {
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_Next"), [] {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED);
    });
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_MultiCoin"), [] {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_COIN_REWARD_MULTI_CLICKED);
    });
}

void UICtrl_LevelWinPanel::SetCoinTextValue(int value) {
    if (Text* text = coinText.Get()) {
        text->SetText("+" + std::to_string(value));
    }
}

void UICtrl_LevelWinPanel::SetMultiCoinButtonCoeff(int coeff) {
    if (Text* text = multiCoinButtonCoeffText.Get()) {
        text->SetText("x" + std::to_string(coeff));
    }
}

void UICtrl_LevelWinPanel::PlayTextValueChangeAnim(int start, int end, float duration, float waitTime,
                                                   std::function<void()> onComplete) {
    // Two counts running together would overwrite each other's number in the same text, so the
    // earlier one ends before the start value is shown.
    textValueChangeSequence.Kill();
    SetCoinTextValue(start);
    // The count begins from the given start and not from what the text shows, so the text never
    // has to be parsed back into a number.
    TweenHandle count = TweenMgr::To(
                            Ref<Object>(this), [start] { return start; },
                            [this](int value) { SetCoinTextValue(value); }, end, duration)
                            .SetEase(Ease::Linear);
    // The wait is part of the sequence, so completion comes after both: a 0.3 s count and a 0.2 s
    // wait call onComplete about 0.5 s after the start.
    SequenceHandle sequence =
        TweenMgr::NewSequence().SetTarget(Ref<Object>(this)).Append(count).AppendInterval(waitTime);
    if (onComplete) {
        sequence.OnComplete(std::move(onComplete));
    }
    // Kept so that StopAllAnims or the next count can end this one.
    textValueChangeSequence = sequence;
}

void UICtrl_LevelWinPanel::StopAllAnims() {
    Base_View_UI_Popup::StopAllAnims();
    textValueChangeSequence.Kill();
}
