// The theme card's parts and how each state shows on them.
#include "screens/theme/UICtrl_ThemeCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ResMgr.h"

namespace {

// Draws one theme card. Awake looks up the card's parts once and keeps them as Refs; SetCardState
// then turns a state and its view config into the background sprite, the chosen frame, the trial
// badge and the unlock button, and hands the tip line to SetTipText. Taps go the other way, as UI
// messages that carry the card's object, so the view decides nothing about owning or choosing. The
// state setters skip a part whose Ref is empty and still update the others, which is why they have
// no effect on the parts before Awake has run.
template <class T>
T* ComponentAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

void SetShown(const Ref<GameObject>& node, bool shown) {
    if (GameObject* live = node.Get()) {
        live->SetActive(shown);
    }
}

// Reports the node's own active flag, so a part of a card on a hidden panel can still count as
// shown.
bool IsShown(const Ref<GameObject>& node) {
    const GameObject* live = node.Get();
    return live != nullptr && live->ActiveSelf();
}

}  // namespace

void UICtrl_ThemeCard::Awake() {
    Base_View_UI::Awake();
    backgroundImage = ComponentAt<Image>(*this, "IMG_Background");
    tipText = ComponentAt<Text>(*this, "Tips/TEXT_Tip");
    priceTrans = GetViewObj("Tips/Price");
    priceText = ComponentAt<Text>(*this, "Tips/Price/TEXT_Value");
    chooseTrans = GetViewObj("IMG_Choose");
    tryingTrans = GetViewObj("IMG_Trying");
    unlockButtonTrans = GetViewObj("BUT_Unlock");
    contentPoolTrans = GetViewObj("POOL_Content");
}

void UICtrl_ThemeCard::Start() {
    using Type = LocalizationData::ContentType;
    SetTextLocalizationContent(ComponentAt<Text>(*this, "IMG_Trying/TEXT_Name"), Type::TITLE_THEME_CARD_TRY);
    SetTextLocalizationContent(ComponentAt<Text>(*this, "BUT_Unlock/TEXT_Name"), Type::BTN_THEME_BUY);
}

void UICtrl_ThemeCard::RegistButtonClickAction() {
    // The listeners hold a Ref rather than the view itself, so a click that comes after the card
    // is gone sends nothing.
    Ref<GameObject> card = GetGameObject();
    AddObjectClickListener(GetGameObject(), [card] {
        if (GameObject* live = card.Get()) {
            MsgMgr::Instance()->Send(Model_Message::UI::ON_IMG_THEME_CARD_CLICKED, live);
        }
    });
    AddButtonClickListener(GetViewObj("BUT_Unlock"), [card] {
        if (GameObject* live = card.Get()) {
            MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_THEME_CARD_UNLOCK_CLICKED, live);
        }
    });
}

void UICtrl_ThemeCard::SetCoinPrice(int price) {
    if (Text* text = priceText.Get()) {
        text->SetText(std::to_string(price));
    }
}

void UICtrl_ThemeCard::SetCardState(const Model_ThemeCard::State& state, const Model_ThemeCard::ViewConfig& config) {
    if (Image* background = backgroundImage.Get()) {
        // The trial sprite wins over the configured one: a card on trial looks the same whatever
        // background its config names.
        const std::string& sprite =
            state.isTrying ? Model_ThemeCard::CARD_STATE_SPRITE_DICT.at(true) : config.backgroundSprite;
        background->SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprite));
    }
    SetTipText(state, config.tipType);
    SetShown(chooseTrans, state.isChosen);
    SetShown(tryingTrans, state.isTrying);
    // Every button type except NULL_ shows the same node; the differences between the types do not
    // show here.
    SetShown(unlockButtonTrans, config.unlockButtonType != Model_ThemeCard::UnlockButtonType::NULL_);
}

// Price and text share the tip place, so exactly one of them is switched on. The price node is set
// before the text is checked, so it follows the state even on a card without a tip text. For PRICE
// the text is hidden and keeps its old words; the number itself comes from SetCoinPrice.
void UICtrl_ThemeCard::SetTipText(const Model_ThemeCard::State& state, Model_ThemeCard::TipType tipType) {
    using TipType = Model_ThemeCard::TipType;
    using Type = LocalizationData::ContentType;
    SetShown(priceTrans, tipType == TipType::PRICE);
    Text* text = tipText.Get();
    if (text == nullptr) {
        return;
    }
    text->GetGameObject()->SetActive(tipType != TipType::PRICE);
    if (tipType == TipType::UNLOCK_LEVEL) {
        text->SetColor(CONDITION_TIP_COLOR);
        // Emptied first because the branches below may write nothing: without a condition, or with
        // a mode other than CLASSIC and CHALLENGE, the words of an earlier state would stay.
        text->SetText({});
        if (state.unlockCondition) {
            const auto mode = state.unlockCondition->gameMode;
            const std::vector<std::string> args = {std::to_string(state.unlockCondition->level)};
            if (mode == Model_Sort::GameMode::CLASSIC) {
                SetTextLocalizationContent(text, Type::TIP_THEME_CARD_UNLOCK_CONDITION_1, args);
            } else if (mode == Model_Sort::GameMode::CHALLENGE) {
                SetTextLocalizationContent(text, Type::TIP_THEME_CARD_UNLOCK_CONDITION_2, args);
            }
        }
    } else if (tipType == TipType::OWEND) {
        SetTextLocalizationContent(text, Type::TIP_THEME_CARD_OWNED);
        Color color = OWNED_TIP_COLOR;
        // Owned cards differ by opacity: 1 when highlighted, 0.6 otherwise. The highlight
        // therefore needs a new SetCardState call to reach the tip as well as the frame.
        color.a = state.isChosen ? 1.0f : OWNED_TIP_ALPHA_NOT_CHOSEN;
        text->SetColor(color);
    }
}

void UICtrl_ThemeCard::SetLocalScale(float scale) {
    GetGameObject()->Transform().SetLocalScale({scale, scale, 1});
}

void UICtrl_ThemeCard::SetLocalPosition(Vector3 localPosition) {
    GetGameObject()->Transform().SetLocalPosition(localPosition);
}

bool UICtrl_ThemeCard::IsPriceShown() const { return IsShown(priceTrans); }

bool UICtrl_ThemeCard::IsTipShown() const {
    const Text* text = tipText.Get();
    return text != nullptr && text->GetGameObject()->ActiveSelf();
}

bool UICtrl_ThemeCard::IsChooseShown() const { return IsShown(chooseTrans); }
bool UICtrl_ThemeCard::IsTryingShown() const { return IsShown(tryingTrans); }
bool UICtrl_ThemeCard::IsUnlockButtonShown() const { return IsShown(unlockButtonTrans); }
