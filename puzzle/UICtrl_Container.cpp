// The tube's look: sizing, fades, cap, glow, hint arrow and bubbles.
#include "puzzle/UICtrl_Container.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/tween/TweenMgr.h"
#include "framework/CustomColor.h"
#include "framework/EffectMgr.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/LocalLayout.h"

namespace {

// Finds the tube's named parts once, then animates them through four sequence handles: body fade,
// cap, glow and hint arrow. Each method that starts an animation kills its part's handle first, so
// two sequences never pull on the same part. Fades share one helper that tweens an image to white
// at a given alpha, so any other tint is lost on the way. SetRectSize has to run before the cap or
// arrow moves, because it works out the places they travel between. A tap on the body leaves as a
// message carrying the tube's controller.
TweenHandle FadeTo(Image* image, float alpha, float duration) {
    return TweenMgr::To(
        image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); },
        Color::White().WithAlpha(alpha), duration);
}

}  // namespace

// Passes a null node through as a null image, so a part absent from the prefab needs no check in
// Awake. A non-null image therefore also proves that its node exists.
Image* UICtrl_Container::ImageOf(GameObject* node) {
    return node != nullptr ? node->GetComponent<Image>() : nullptr;
}

void UICtrl_Container::Awake() {
    // Loads the child map, then wires the body's tap.
    Base_View_UI::Awake();
    // The lookups need the child map, so they must stay after the base call.
    capTrans = GetViewObj("IMG_Cap");
    defaultTrans = GetViewObj("IMG_Default");
    highlightTrans = GetViewObj("IMG_Highlight");
    remindTrans = GetViewObj("IMG_Remind");
    topPlaceHolderTrans = GetViewObj("PH_Top");
    bottomPlaceHolderTrans = GetViewObj("PH_Bottom");
    liquidMaskRectTrans = GetViewObj("PH_LiquidMask");
    bubbleEffectTrans = GetViewObj("Bubble");
    capImage = ImageOf(capTrans);
    defaultImage = ImageOf(defaultTrans);
    highlightImage = ImageOf(highlightTrans);
    remindImage = ImageOf(remindTrans);
}

void UICtrl_Container::RegistButtonClickAction() {
    // Looks the body up by name instead of using defaultTrans: the base Awake calls this while
    // that field is still null.
    AddObjectClickListener(GetViewObj("IMG_Default"), [this] { SendClick(); });
}

void UICtrl_Container::SendClick() {
    // The controller sits on the same object as this view; without one the tap is dropped.
    if (Controller_Container* container = GetComponent<Controller_Container>()) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_CLICK, container);
    }
}

void UICtrl_Container::OnDisable() {
    Base_View_UI::OnDisable();
    // A pooled tube comes back with its cap and arrow where sizing expects them.
    if (capTrans != nullptr && capPlaced) {
        // Only a place recorded by SetRectSize is put back. A tube that was never sized still has
        // its cap where the prefab put it, and capFixedLocalPosition holds nothing useful yet.
        capTrans->Transform().SetLocalPosition(capFixedLocalPosition);
    }
    if (remindTrans != nullptr && remindArrowPlaced) {
        remindTrans->Transform().SetLocalPosition(remindArrowInitLocalPosition);
    }
}

// ---- Placement

void UICtrl_Container::SetRectSize(RectSize rectSize, float scale) {
    RectTransform& rect = GetGameObject()->Transform();
    // Capacity changes the outline through the size, while the scale shrinks or grows the tube
    // with all its parts.
    rect.SetSizeDelta({rectSize.width, rectSize.height});
    SetLocalScale(scale);
    if (capTrans != nullptr) {
        // The resting place is read once, on the first sizing. Read again on a second call, it
        // would be the raised place set below: a cap resting at y 100 is lifted to 140, which
        // would then count as closed and be lifted to 180.
        if (!capPlaced) {
            capFixedLocalPosition = capTrans->Transform().LocalPosition();
            capPlaced = true;
        }
        capUnfixedLocalPosition = capFixedLocalPosition + Vector3(0, CAP_MOVE_DISTANCE, 0);
        // The tube starts open, so the cap waits at the raised place, from which SetContainerFixed
        // drops it.
        capTrans->Transform().SetLocalPosition(capUnfixedLocalPosition);
    }
    if (remindTrans != nullptr) {
        // Recorded once for the same reason as the cap: the hint animation leaves the arrow away
        // from its rest.
        if (!remindArrowPlaced) {
            remindArrowInitLocalPosition = remindTrans->Transform().LocalPosition();
            remindArrowPlaced = true;
        }
        // Half the travel goes to each side of the rest. With a distance of 80, an arrow resting
        // at y 200 gets 240 as its upper end and 160 as its lower one.
        const Vector3 half{0, REMINDER_MOVE_DISTANCE / 2, 0};
        remindArrowUpLocalPosition = remindArrowInitLocalPosition + half;
        remindArrowDownLocalPosition = remindArrowInitLocalPosition - half;
    }
}

void UICtrl_Container::SetLocalScale(float scale) {
    // Both axes share one factor, so the outline keeps its proportions; z stays 1.
    GetGameObject()->Transform().SetLocalScale({scale, scale, 1});
}

void UICtrl_Container::SetLocalPosition(Vector3 localPosition) {
    // Goes through the same helper as GetLocalPosition, so a position that was read can be written
    // back in the same terms.
    LocalLayout::SetPivotLocalPosition(GetGameObject(), localPosition);
}

Vector3 UICtrl_Container::GetLocalPosition() const {
    return LocalLayout::PivotLocalPosition(GetGameObject());
}

void UICtrl_Container::SetLocalRotation(float degrees) {
    GetGameObject()->Transform().SetLocalRotation(degrees);
}

float UICtrl_Container::GetLocalRotation() const {
    return GetGameObject()->Transform().LocalRotation();
}

Vector3 UICtrl_Container::GetLiquidMaskLocalPosition() const {
    return LocalLayout::PivotLocalPosition(liquidMaskRectTrans);
}

Model_MapInfo::RectSize UICtrl_Container::GetLiquidMaskRectSize() const {
    if (liquidMaskRectTrans == nullptr) {
        // Without a liquid area the caller gets a default RectSize, not an error.
        return {};
    }
    const Vector2 size = liquidMaskRectTrans->Transform().RectSize();
    return {size.x, size.y};
}

Vector3 UICtrl_Container::GetTopLocalPosition() const {
    return LocalLayout::PivotLocalPosition(topPlaceHolderTrans);
}

Vector3 UICtrl_Container::GetBottomLocalPosition() const {
    return LocalLayout::PivotLocalPosition(bottomPlaceHolderTrans);
}

// ---- Fades and taps

void UICtrl_Container::SetContainerImageTransparency() {
    // Prepares the parts for their fades by hiding all four. It kills no sequence, so a fade that
    // is still running would write its own colour over this one.
    for (Image* image : {capImage, defaultImage, highlightImage, remindImage}) {
        if (image != nullptr) {
            image->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
        }
    }
}

void UICtrl_Container::SetContainerFadeIn(float delayTime, float fadeInTime) {
    containerFadeSequence.Kill();
    if (defaultImage == nullptr) {
        return;
    }
    // During the delay the glass keeps the colour it already has, so SetContainerImageTransparency
    // should come first if the tube is to stay hidden until the fade begins.
    containerFadeSequence = TweenMgr::NewSequence()
                                .AppendInterval(delayTime)
                                .Append(FadeTo(defaultImage, 1, fadeInTime).SetEase(Ease::Linear))
                                .SetTarget(GetGameObject());
}

void UICtrl_Container::SetRaycastTargetState(bool isTarget) {
    if (defaultImage != nullptr) {
        defaultImage->SetRaycastTarget(isTarget);
    }
}

// ---- Cap

void UICtrl_Container::SetContainerFixed(Callback onComplete) {
    // Closing and opening share this handle, so a call in mid-move takes over from wherever the
    // cap is.
    capMoveSequence.Kill();
    // With no cap to move, the callback runs at once, before this method returns, so a caller
    // waiting for the cap still goes on. Testing the image also covers capTrans, from which it was
    // taken.
    if (capImage == nullptr) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Join runs the move alongside the fade, so the whole takes CAP_MOVE_TIME, 1 second, not two.
    capMoveSequence =
        TweenMgr::NewSequence()
            .Append(FadeTo(capImage, 1, CAP_MOVE_TIME).SetEase(Ease::Linear))
            .Join(TweenMgr::LocalMove(capTrans, capFixedLocalPosition, CAP_MOVE_TIME).SetEase(Ease::OutQuint))
            .SetTarget(GetGameObject())
            .OnComplete(std::move(onComplete));
}

void UICtrl_Container::SetContainerExitFixedState(Callback onComplete) {
    // Opening is the reverse of SetContainerFixed: same handle and duration, but the cap fades out
    // while rising to the raised place.
    capMoveSequence.Kill();
    if (capImage == nullptr) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    capMoveSequence =
        TweenMgr::NewSequence()
            .Append(FadeTo(capImage, 0, CAP_MOVE_TIME).SetEase(Ease::Linear))
            .Join(
                TweenMgr::LocalMove(capTrans, capUnfixedLocalPosition, CAP_MOVE_TIME).SetEase(Ease::OutQuint))
            .SetTarget(GetGameObject())
            .OnComplete(std::move(onComplete));
}

// ---- Glow and arrow

void UICtrl_Container::SetContainerHighlightOn() {
    containerHighlightSequence.Kill();
    if (highlightImage == nullptr) {
        return;
    }
    // The glow is full 1 second after the call: 0.5 of waiting, then 0.5 of fading.
    containerHighlightSequence =
        TweenMgr::NewSequence()
            .AppendInterval(HIGHLIGHT_DELAY_TIME)
            .Append(FadeTo(highlightImage, 1, HIGHLIGHT_FADE_TIME).SetEase(Ease::Linear))
            .SetTarget(GetGameObject());
}

void UICtrl_Container::SetContainerHighlightOff() {
    // Switching off during the other method's waiting time cancels the glow before it is ever
    // seen. The fade-out itself has no delay.
    containerHighlightSequence.Kill();
    if (highlightImage == nullptr) {
        return;
    }
    containerHighlightSequence =
        TweenMgr::NewSequence()
            .Append(FadeTo(highlightImage, 0, HIGHLIGHT_FADE_TIME).SetEase(Ease::Linear))
            .SetTarget(GetGameObject());
}

void UICtrl_Container::SetContainerNextStepRemindShow(bool isOut) {
    // The old hint stops even when the arrow turns out to be missing below.
    nextStepRemindSequence.Kill();
    if (remindTrans == nullptr || remindImage == nullptr) {
        return;
    }
    RectTransform& arrow = remindTrans->Transform();
    arrow.SetLocalRotation(isOut ? 0.0f : 180.0f);
    // The arrow is put at its starting end before the tween is built, since the move names only
    // its target. With a rest at y 200, pointing out runs from 160 to 240 and pointing in from 240
    // to 160.
    arrow.SetLocalPosition(isOut ? remindArrowDownLocalPosition : remindArrowUpLocalPosition);
    remindImage->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
    const Vector3 end = isOut ? remindArrowUpLocalPosition : remindArrowDownLocalPosition;
    // A loop count of -1 repeats without end. Restart sends the arrow back to its starting end,
    // transparent again, on each pass instead of moving it backwards.
    nextStepRemindSequence = TweenMgr::NewSequence()
                                 .Append(FadeTo(remindImage, 1, REMIND_MOVE_TIME))
                                 .Join(TweenMgr::LocalMove(remindTrans, end, REMIND_MOVE_TIME))
                                 .SetLoops(-1, LoopType::Restart)
                                 .SetTarget(GetGameObject());
}

void UICtrl_Container::StopContainerNextStepRemindShow() {
    // The handle doubles as the "showing" flag, so stopping a hint that is not running changes
    // nothing.
    if (!nextStepRemindSequence.IsActive()) {
        return;
    }
    nextStepRemindSequence.Kill();
    if (remindImage != nullptr) {
        // Killing the sequence leaves the arrow at whatever alpha it had reached, so it is hidden
        // here. Its position can stay, because the next show sets it anew.
        remindImage->SetColor(CustomColor::COLOR_WHITE_TRANSPARENT);
    }
}

// ---- Bubbles and sorting

void UICtrl_Container::SetBubbleEffectInfo(const Model_Container::BubbleEffectInfo& info) {
    if (bubbleEffectTrans == nullptr) {
        return;
    }
    // The particle system sits on a child that has the same name as the object found in Awake. If
    // either is missing, the settings are skipped but sorting and switching off still happen.
    if (GameObject* bubbles = bubbleEffectTrans->FindChild("Bubble")) {
        if (ParticleSystem* system = bubbles->GetComponent<ParticleSystem>()) {
            system->Main().startLifetime =
                ParticleRange::Between(info.StartLifeTimeMin, info.StartLifeTimeMax);
            system->Main().startSpeed = ParticleRange::Between(info.StartSpeedMin, info.StartSpeedMax);
            system->Main().startSize = ParticleRange::Between(info.StartSizeMin, info.StartSizeMax);
            system->Shape().angle = info.ShapeAngle;
        }
    }
    EffectMgr::SetConfettiEffectSorting(bubbleEffectTrans, "UI", 4);
    // Setting up always ends with the bubbles off, so SetBubbleState(true) has to come after this
    // call.
    SetBubbleState(false);
}

void UICtrl_Container::SetBubbleState(bool isOn) {
    if (bubbleEffectTrans != nullptr) {
        bubbleEffectTrans->SetActive(isOn);
    }
}

bool UICtrl_Container::BubbleState() const {
    // Reports the bubble object's own switch, and false when there is no such object.
    return bubbleEffectTrans != nullptr && bubbleEffectTrans->ActiveSelf();
}

void UICtrl_Container::SetContainerCanvasSorting(const std::string& sortingLayerName, int sortingOrder) {
    SetCanvasSorting(sortingLayerName, sortingOrder);
}

void UICtrl_Container::SetRemindCanvasSorting(const std::string& sortingLayerName, int sortingOrder) {
    // The arrow is sorted separately, so it can be drawn in another layer than its tube.
    SetTransformCanvasSorting(remindTrans, sortingLayerName, sortingOrder);
}

void UICtrl_Container::StopAllAnims() {
    // Covers all four handles; a new sequence must be added here too. Colours and positions stay
    // as they were at that moment.
    containerFadeSequence.Kill();
    capMoveSequence.Kill();
    containerHighlightSequence.Kill();
    nextStepRemindSequence.Kill();
}
