// Applying a prop button's look.
#include "screens/play/PropButtonView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/Model_LocalizationText.h"
#include "screens/widgets/NormalButtonStateCtrl.h"

// Shows one prop button's state by moving, hiding and relabelling the children of its node. The
// constructor finds these parts once, adding a NormalButtonStateCtrl if the node has none, and
// SetState then updates whichever parts were found. With a null node no part is set, so SetState
// changes nothing and CountText returns an empty string.
PropButtonView::PropButtonView(GameObject* node) : root(node) {
    if (node == nullptr) {
        return;
    }
    mainButtonStateCtrl = node->GetComponent<NormalButtonStateCtrl>();
    if (!mainButtonStateCtrl) {
        mainButtonStateCtrl = node->AddComponent<NormalButtonStateCtrl>();
    }
    iconRectTrans = node->FindChild("IMG_Icon");
    coinImgTrans = node->FindChild("IMG_Coin");
    adImgTrans = node->FindChild("IMG_Ad");
    if (GameObject* cost = node->FindChild("TEXT_Cost")) {
        numText = cost->GetComponent<Text>();
    }
}

void PropButtonView::SetState(Model_MainPlayPanel::PropButtonState state, int leftNum, int costValue) {
    using State = Model_MainPlayPanel::PropButtonState;
    // Only DISABLE counts as disabled; a button that needs an ad or coins looks enabled.
    const bool enabled = state != State::DISABLE;
    if (NormalButtonStateCtrl* fade = mainButtonStateCtrl.Get()) {
        // The first state is shown at once; later changes fade.
        if (stateShown) {
            fade->ChangeState(enabled);
        } else {
            fade->InitState(enabled);
            stateShown = true;
        }
    }
    if (GameObject* icon = iconRectTrans.Get()) {
        icon->Transform().SetLocalPosition(enabled ? ICON_ENABLE_POSITION : ICON_DISABLE_POSITION);
    }
    if (GameObject* coin = coinImgTrans.Get()) {
        // Coin and ad marks each belong to one state, so they never show together; with stock, or
        // when disabled, both are hidden.
        coin->SetActive(state == State::USE_BY_COIN);
    }
    if (GameObject* ad = adImgTrans.Get()) {
        ad->SetActive(state == State::USE_BY_AD);
    }
    if (Text* text = numText.Get()) {
        // A price shares the well with the coin mark; a count has it to itself.
        RectTransform& rect = text->GetGameObject()->Transform();
        // Only x is replaced, so the height and depth set in the layout survive every state
        // change.
        const Vector3 at = rect.LocalPosition();
        rect.SetLocalPosition({state == State::USE_BY_COIN ? PRICE_TEXT_X : 0.0f, at.y, at.z});
        switch (state) {
            case State::SUFFICIENT_STOCK:
                text->SetText(
                    Model_LocalizationText::FormatContent(NUM_FORMAT_COUNT, {std::to_string(leftNum)}));
                break;
            case State::USE_BY_COIN:
                text->SetText(
                    Model_LocalizationText::FormatContent(NUM_FORMAT_COST, {std::to_string(costValue)}));
                break;
            case State::DISABLE:
            case State::USE_BY_AD:
                // Neither number is used here, so the zeros passed for a forbidden prop never
                // appear as a count or price.
                text->SetText(NUM_FORMAT_NULL);
                break;
        }
    }
}

std::string PropButtonView::CountText() const {
    const Text* text = numText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
