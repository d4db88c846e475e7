// One tube: its capacity and layers with their hidden flags, the queries the rules and the hint
// ask of it, its sorted, closing and transfer states, and its motion while it is lifted, pours
// and slides. Pooled: the sort manager takes it from the pool and returns it.
//
// Messages it sends (group Game):
//   ON_CONTAINER_TRANSFER_START, ON_CONTAINER_TRANSFER_COMPLETE   payload GameObject*, the tube
//   ON_CONTAINER_FIX_ANIM_START, ON_CONTAINER_FIX_ANIM_COMPLETE   no payload
//   ON_CONTAINER_MOVE_UP, ON_CONTAINER_MOVE_BACK                  no payload
//   ON_LIQUID_CONTENT_INCREASE_START, ..._COMPLETE                payload AudioSource*, the tube's
//                                                                 own sound emitter
// and its view sends ON_CONTAINER_CLICK with the Controller_Container* when the body is tapped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"
#include "puzzle/Model_Container.h"
#include "puzzle/Model_Content.h"
#include "puzzle/Model_MapInfo.h"
#include "puzzle/UICtrl_Container.h"

class Controller_Content;
class Controller_ContainerEffect;
class Controller_ContainerUnknownHint;

class Controller_Container : public Base_Controller_GameElement<UICtrl_Container> {
public:
    using ColorType = Model_MapInfo::ColorType;
    using ColorData = Model_Container::ColorData;
    using ContainerMap = Model_MapInfo::ContainerMap;
    using RectSize = Model_MapInfo::RectSize;
    using DataStateType = Model_Container::DataState;
    using AnimStateType = Model_Container::AnimState;
    using TrasnferState = Model_Container::TrasnferState;
    using ThemeType = Model_Content::ThemeType;
    using Action = std::function<void()>;

    // ---- Data

    // Builds the tube at its home slot (bottom centre, in its parent): sizes and fades in the
    // view, fills the layers from the map (bottom first, up to the first empty entry; all but
    // the top one hidden when only the peek is shown), makes one marker per hidden layer and
    // the liquid. A capacity outside 1..8 is brought into range and extra layers are dropped.
    void Init(Vector3 localPosition, const ContainerMap& containerMap, ThemeType theme,
              bool isContainerOnlyShowPeek, float fadeInDelayTime);

    bool IsEmpty() const { return colorDataStack.empty(); }
    bool IsFilledOfContent() const { return static_cast<int>(colorDataStack.size()) == capacity; }
    // The top layer's true colour, hidden or not; NULL_ when empty.
    ColorType GetTopContentColor() const;
    int GetFreeSpace() const { return capacity - static_cast<int>(colorDataStack.size()); }
    // The run of the top colour down to the first other colour or hidden layer.
    int GetTopColorContentNum() const;
    // Removes `num` layers from the top (fewer when there are fewer); `color` is the last one
    // removed, NULL_ for none. The new top layer is uncovered.
    void PopContent(int num, ColorType& color);
    // Adds up to `num` visible layers of `color`, as many as there is room for.
    void PushContent(ColorType color, int num);
    // Classifies the layers against the level's colour totals and keeps the answer.
    DataStateType GetDataState();
    // Bottom first, true colours of hidden layers included.
    std::vector<ColorType> GetContentColorStack() const;
    // Uncovers every layer of a sorted tube, then fades out as many markers from the top as
    // the liquid has layers it no longer draws hidden.
    void RefreshUnknownState();

    int Capacity() const { return capacity; }
    DataStateType DataState() const { return dataState; }
    AnimStateType AnimState() const { return animState; }
    TrasnferState TransferState() const { return transferState; }
    // Leaving IDLE sends ON_CONTAINER_TRANSFER_START (before the change), coming back to IDLE
    // sends ON_CONTAINER_TRANSFER_COMPLETE (after it).
    void SetTransferState(TrasnferState value);
    // Bottom first: back() is the top layer.
    const std::vector<ColorData>& ColorDataStack() const { return colorDataStack; }
    Controller_Content* ContentCtrl() const { return contentCtrl.Get(); }
    Controller_ContainerEffect* FixedEffectCtrl() const { return fixedEffectCtrl.Get(); }
    int UnknownHintCount() const { return static_cast<int>(unknownHintCtrlStack.size()); }
    Vector3 InitLocalPosition() const { return initLocalPosition; }
    Vector3 ReceiverPointLocalPosition() const { return receiverPointLocalPosition; }
    RectSize LiquidMaskRectSize() const { return liquidMaskRectSize; }
    Vector3 LiquidMaskLocalPosition() const { return liquidMaskLocalPosition; }
    float Scale() const { return scale; }
    bool IsHighlight() const { return isHighlight; }
    bool IsMoving() const { return IsRoutineRunning(moveRoutine); }

    // ---- Closing

    // Closes an open, idle, sorted tube after FIX_DELAY_TIME.
    void SetContainerFixed();
    void TryPlayFixAnim();
    void TryPlayUnfixAnim();
    void PlayFixAnim(float delay);
    void PlayUnfixAnim();

    // ---- Taking it apart (before it goes back to the pool)

    void RemoveAllContent();
    void RemoveAllUnknownHind();
    void RemoveFixedEffect();

    // ---- Motion

    void MoveUp(Action onComplete);
    void MoveBack(Action onComplete);
    void SetTopContentToReadyState();
    void SetTopContentToNormalState();
    void MoveToReceiverPosition(Vector3 receiverPosition, Action onComplete);
    void MoveBackOriginalPosition(Action onComplete);
    void RemapLocalMove(Vector3 localPosition, float duration);
    // This tube's mouth in its parent's space.
    Vector3 GetLiquidReceiverLocalPosition() const;
    // Puts the tube at `localPosition`, tilted so that a unit square would pour at
    // `normalizedAngle`, and levels the liquid for that tilt.
    void SetContainerTransformData(Vector3 localPosition, float normalizedAngle);
    void PlayContentLiquidDecreaseAnim(Action onComplete);
    void PlayContentLiquidIncreaseAnim(Action onComplete);
    void OnPourOutHeightChanged();
    void OnPourInHeightChanged();
    void IncLiquidChangeSource();
    void DecLiquidChangeSource();
    void SetHighlightState(bool isOn);
    void SetLocalScale(float value);
    void IgnoreRaycastTarget();
    void SetCanvasData(const std::string& sortingLayerName, int containerOrder, int contentOrder);
    void SetCanvasTopper();
    void SetCanvasBack();
    void SetContainerNextStepRemindShow(bool isOut);
    void StopContainerNextStepRemindShow();
    // Screen (world) position of the tube's bottom.
    Vector3 GetBottomPosition() const;

    // The real tilt of a tube whose liquid area has that height / width for a unit-square tilt;
    // tilts of 89 degrees or more are used as they are.
    static float GetContainerAngle(float normalizedAngle, float aspectRatio);
    // Where the tube goes so that the top corner of its liquid area (the left one for a
    // counter-clockwise tilt) sits on `centerPos` while tilted by `angle`.
    static Vector3 GetLocalPositionAfterRotateAroundPoint(float angle, Vector3 centerPos,
                                                          Vector3 liquidLocalPos, RectSize liquidRectSize,
                                                          float scale);
    // `position` turned by `angle` degrees about `center` around the screen axis (the axis'
    // sign picks the direction; the game passes (0, 0, 1)).
    static Vector3 RotateRound(Vector3 position, Vector3 center, Vector3 axis, float angle);
    // -1 (tip clockwise, to the right) when the tube stands left of the receiver, +1 right of it;
    // at equal x, by the side of the screen the receiver is on.
    static float GetRotateDirectionCoeff(float containerPositionX, float receiverPositionX);

    // The tube's own sound emitter, made with the tube: its pour sound plays there, so several
    // tubes can pour aloud at once.
    AudioSource* ContainerAudioSource() const { return audioSource.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void MakeUnknownHints(float fadeInDelayTime);
    void StartMove(float startNormalizedAngle, float targetNormalizedAngle, Vector3 startLocalPosition,
                   Vector3 targetLocalPosition, float duration, Action onComplete);
    Routine MoveAndRoate(float startNormalizedAngle, float targetNormalizedAngle, Vector3 startLocalPosition,
                         Vector3 targetLocalPosition, float duration, Action onComplete);
    Routine DelayFixAnim(float delay);
    void OnFixAnimComplete();
    // The target of the pour travel and tilt for the liquid's present height.
    float PourNormalizedAngle() const;
    Vector3 PourLocalPosition(float normalizedAngle) const;
    float CurrentLiquidAngle() const;
    void SendGameMessage(const std::string& message);

    std::vector<ColorData> colorDataStack;
    // Bottom marker first.
    std::vector<Ref<Controller_ContainerUnknownHint>> unknownHintCtrlStack;
    Ref<Controller_Content> contentCtrl;
    Ref<Controller_ContainerEffect> fixedEffectCtrl;
    Ref<AudioSource> audioSource;
    int capacity = 0;
    RectSize liquidMaskRectSize;
    Vector3 liquidMaskLocalPosition;
    float scale = 1;
    DataStateType dataState = DataStateType::SORTED_EMPTY;
    AnimStateType animState = AnimStateType::UNFIXED;
    TrasnferState transferState = TrasnferState::IDLE;
    bool isHighlight = false;
    Vector3 initLocalPosition;
    Vector3 receiverPointLocalPosition;
    RoutineHandle delayFixRoutine;
    RoutineHandle moveRoutine;
};
