// The view of a tube: its outline sized for its capacity, the body that takes taps, the cap
// that closes a sorted tube, the receiver glow, the hint arrow, the bubbles, and the places the
// motion reads (mouth, bottom, liquid area). Positions of parts are measured from the tube's
// bottom centre (its pivot).
#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI.h"
#include "puzzle/Model_Container.h"
#include "puzzle/Model_MapInfo.h"

class UICtrl_Container : public Base_View_UI {
public:
    using RectSize = Model_MapInfo::RectSize;
    using Callback = std::function<void()>;

    static constexpr float CAP_MOVE_DISTANCE = 40;
    // The hint arrow travels this far, half of it each side of where it rests.
    static constexpr float REMINDER_MOVE_DISTANCE = 80;
    static constexpr float CAP_MOVE_TIME = 1;
    static constexpr float HIGHLIGHT_FADE_TIME = 0.5f;
    static constexpr float HIGHLIGHT_DELAY_TIME = 0.5f;
    static constexpr float REMIND_MOVE_TIME = 1;

    // Sizes the outline and scales the tube; the cap goes to its open place above the tube and
    // the arrow's three places are taken from where it rests.
    void SetRectSize(RectSize rectSize, float scale);
    void SetLocalScale(float scale);
    // The tube's bottom centre in its parent, measured from the parent's pivot.
    void SetLocalPosition(Vector3 localPosition);
    Vector3 GetLocalPosition() const;
    void SetLocalRotation(float degrees);
    float GetLocalRotation() const;
    Vector3 GetLiquidMaskLocalPosition() const;
    RectSize GetLiquidMaskRectSize() const;
    Vector3 GetTopLocalPosition() const;
    Vector3 GetBottomLocalPosition() const;
    GameObject* BottomPlaceHolder() const { return bottomPlaceHolderTrans; }
    GameObject* LiquidMask() const { return liquidMaskRectTrans; }

    void SetContainerImageTransparency();
    void SetContainerFadeIn(float delayTime, float fadeInTime);
    void SetRaycastTargetState(bool isTarget);
    // The cap fades in while it drops onto the tube; `onComplete` when it sits.
    void SetContainerFixed(Callback onComplete);
    void SetContainerExitFixedState(Callback onComplete);
    void SetContainerHighlightOn();
    void SetContainerHighlightOff();
    // The arrow points out of the tube for the source of the hint, into it for the receiver,
    // and moves along that way again and again until stopped.
    void SetContainerNextStepRemindShow(bool isOut);
    void StopContainerNextStepRemindShow();
    bool IsNextStepRemindShowing() const { return nextStepRemindSequence.IsActive(); }
    void SetBubbleEffectInfo(const Model_Container::BubbleEffectInfo& info);
    void SetBubbleState(bool isOn);
    bool BubbleState() const;
    // The tube's own sorting and the one of its arrow.
    void SetContainerCanvasSorting(const std::string& sortingLayerName, int sortingOrder);
    void SetRemindCanvasSorting(const std::string& sortingLayerName, int sortingOrder);
    void StopAllAnims() override;
    void RegistButtonClickAction() override;

    Image* CapImage() const { return capImage; }
    Image* DefaultImage() const { return defaultImage; }
    Image* HighlightImage() const { return highlightImage; }
    Image* RemindImage() const { return remindImage; }
    GameObject* CapTrans() const { return capTrans; }
    GameObject* RemindTrans() const { return remindTrans; }
    Vector3 CapFixedLocalPosition() const { return capFixedLocalPosition; }
    Vector3 CapUnfixedLocalPosition() const { return capUnfixedLocalPosition; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    static Image* ImageOf(GameObject* node);
    void SendClick();

    GameObject* capTrans = nullptr;
    Image* capImage = nullptr;
    GameObject* defaultTrans = nullptr;
    Image* defaultImage = nullptr;
    GameObject* highlightTrans = nullptr;
    Image* highlightImage = nullptr;
    GameObject* remindTrans = nullptr;
    Image* remindImage = nullptr;
    GameObject* topPlaceHolderTrans = nullptr;
    GameObject* bottomPlaceHolderTrans = nullptr;
    GameObject* liquidMaskRectTrans = nullptr;
    GameObject* bubbleEffectTrans = nullptr;

    SequenceHandle containerFadeSequence;
    SequenceHandle capMoveSequence;
    SequenceHandle containerHighlightSequence;
    SequenceHandle nextStepRemindSequence;
    Vector3 capUnfixedLocalPosition;
    Vector3 capFixedLocalPosition;
    Vector3 remindArrowInitLocalPosition;
    Vector3 remindArrowUpLocalPosition;
    Vector3 remindArrowDownLocalPosition;
    bool remindArrowPlaced = false;
    bool capPlaced = false;
};
