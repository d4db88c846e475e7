// The view of a theme card: background, tip text or price, the chosen frame, the trial badge, the
// unlock button and the place of the sample tube ("POOL_Content"). A tap on the card sends
// ON_IMG_THEME_CARD_CLICKED and a tap on the unlock button ON_BTN_THEME_CARD_UNLOCK_CLICKED, both
// with the card's GameObject*. The card takes clicks only, so a drag that starts on it reaches
// the panel's scroll view below.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI.h"
#include "game/Model_ThemeCard.h"

class UICtrl_ThemeCard : public Base_View_UI {
public:
    static constexpr Color CONDITION_TIP_COLOR{0.694f, 0.698f, 0.78f, 0.6f};
    static constexpr Color OWNED_TIP_COLOR{0.768f, 0.78f, 1.0f, 1.0f};
    static constexpr float OWNED_TIP_ALPHA_NOT_CHOSEN = 0.6f;

    void RegistButtonClickAction() override;

    void SetCoinPrice(int price);
    void SetCardState(const Model_ThemeCard::State& state, const Model_ThemeCard::ViewConfig& config);
    void SetLocalScale(float scale);
    void SetLocalPosition(Vector3 localPosition);
    GameObject* GetUnlockButtonTransform() const { return unlockButtonTrans.Get(); }
    GameObject* GetContentPoolTrans() const { return contentPoolTrans.Get(); }

    Image* BackgroundImage() const { return backgroundImage.Get(); }
    Text* TipText() const { return tipText.Get(); }
    Text* PriceText() const { return priceText.Get(); }
    bool IsPriceShown() const;
    bool IsTipShown() const;
    bool IsChooseShown() const;
    bool IsTryingShown() const;
    bool IsUnlockButtonShown() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetTipText(const Model_ThemeCard::State& state, Model_ThemeCard::TipType tipType);

    Ref<Image> backgroundImage;
    Ref<Text> tipText;
    Ref<GameObject> priceTrans;
    Ref<Text> priceText;
    Ref<GameObject> chooseTrans;
    Ref<GameObject> tryingTrans;
    Ref<GameObject> unlockButtonTrans;
    Ref<GameObject> contentPoolTrans;
};
