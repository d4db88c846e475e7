// The trophy's states and their changes.
#include "collections/trophy/Controller_Trophy.h"

#include "framework/Model_LocalizationText.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

// Keeps a trophy's kind, record and state and turns each change into calls on its view. A state
// change stops the running animations, stores the new state and then shows its look or plays the
// animation leading to it. Init must come before SetInfo, which builds the text and picks the
// picture from the stored kind. Taps leave as a message carrying the trophy's node.
void Controller_Trophy::Awake() {
    Base_Controller_GameElement::Awake();
    // Wired once; Init decides whether a tap counts, since pooled trophies are initialised again.
    Base_View_UI::AddObjectClickListener(GetGameObject(), [this] { HandleOnClicked(); });
}

void Controller_Trophy::OnEnable() {
    if (state == State::READY) {
        viewCtrl->PlayFinishedAnim();
    }
}

// The state is left as it was, so a caller that reuses a trophy sets it afterwards, as the trophy
// card does with SetStateDirect.
void Controller_Trophy::Init(Type trophyType, float initScale, bool clickable) {
    type = trophyType;
    isClickable = clickable;
    // A trophy used before may still be animating, and a running tween would write over the scale
    // set next.
    viewCtrl->StopAllAnims();
    viewCtrl->SetLocalScale(initScale);
    viewCtrl->SetTrophyImageSprite(Model_Trophy::Instance()->GetTrophySprite(type, trophyInfo.Key));
    SetRaycastTargetState(clickable);
}

void Controller_Trophy::SetInfo(const TrophyInfo& info) {
    trophyInfo = info;
    viewCtrl->SetStarLevel(info.Index);
    viewCtrl->SetTrophyInfoText(GetInfoText(type, info.Key));
    viewCtrl->SetTrophyImageSprite(Model_Trophy::Instance()->GetTrophySprite(type, info.Key));
}

void Controller_Trophy::SetStateDirect(State newState) {
    viewCtrl->StopAllAnims();
    state = newState;
    viewCtrl->ChangeViewDirect(newState);
}

void Controller_Trophy::SetStateWithAnim(State newState, float duration, std::function<void()> onComplete) {
    if (newState == state) {
        return;
    }
    if (newState == State::DISABLE) {
        viewCtrl->StopAllAnims();
        state = State::DISABLE;
        // The grey look is set first because the show animation changes only the scale.
        viewCtrl->ChangeViewDirect(State::DISABLE);
        viewCtrl->PlayShowAnim(duration, std::move(onComplete));
        return;
    }
    if (state == State::DISABLE && newState == State::READY) {
        viewCtrl->StopAllAnims();
        state = State::READY;
        // The pulse is bound to the controller's view, which outlives the tween's callback.
        UICtrl_Trophy* view = viewCtrl;
        viewCtrl->PlayTransReadyAnim(duration, [view, onComplete = std::move(onComplete)] {
            if (onComplete) {
                onComplete();
            }
            view->PlayFinishedAnim();
        });
        return;
    }
    // Any other change, such as DISABLE to COLLECTED, falls through here: state and view stay as
    // they are and `onComplete` is dropped without a call.
    if (state == State::READY && newState == State::COLLECTED) {
        viewCtrl->StopAllAnims();
        state = State::COLLECTED;
        viewCtrl->PlayCollectedAnim(duration, std::move(onComplete));
    }
}

void Controller_Trophy::SetRaycastTargetState(bool isTarget) {
    viewCtrl->SetRaycastTargetState(isTarget);
}

std::string Controller_Trophy::GetInfoText(Type trophyType, int key) {
    const auto format = Model_Trophy::INFO_FORMAT_DICT.find(trophyType);
    if (format == Model_Trophy::INFO_FORMAT_DICT.end()) {
        return {};
    }
    return Model_LocalizationText::FormatContent(format->second, {std::to_string(key)});
}

void Controller_Trophy::HandleOnClicked() {
    if (isClickable) {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_TROPHY_CLICKED, GetGameObject());
    }
}
