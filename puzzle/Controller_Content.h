// The liquid of one tube: the colour and height of each slot, animated. Slots fill one after
// another when liquid comes in, empty from the top when it goes out, rise from empty when the
// tube fades in, and change colour when hidden layers are uncovered. Owned by its tube, pooled
// with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"
#include "puzzle/Model_Container.h"
#include "puzzle/Model_Content.h"
#include "puzzle/UICtrl_Content.h"

class Controller_Content : public Base_Controller_GameElement<UICtrl_Content> {
public:
    using ColorData = Model_Container::ColorData;
    using ColorType = Model_MapInfo::ColorType;
    using ThemeType = Model_Content::ThemeType;
    using RectSize = Model_MapInfo::RectSize;
    using Callback = std::function<void()>;

    // `colorDataStack` is the tube's layers, bottom first. `baseLiquidHeight` is one full slot
    // in units of the liquid area's height. The liquid then rises from empty after
    // `delayFadeInTime`, FADE_IN_TIME for all slots. The peek flag, the effect flag and the
    // effect sorting are accepted and have no effect.
    void Init(const std::vector<ColorData>& colorDataStack, int capacity, float baseLiquidHeight,
              ThemeType theme, Vector3 localPosition, Vector3 localScale, RectSize rectSize,
              bool isOnlyShowPeek, bool isEffectPlayOnEnable, float delayFadeInTime,
              const std::string& contentSortingLayer, int contentSortingOrder,
              const std::string& effectSortingLayer, int effectSortingOrder);

    // Bottom layer first: COLOR_UNKNOWN for a hidden layer, the theme's colour otherwise. An
    // absent stack gives an empty array.
    static std::vector<Color> GetColorArrayFromStack(const std::vector<ColorData>* colorDataStack,
                                                     ThemeType theme);
    // The colour mark of each drawn colour: the symbol of the theme's liquid colour it is, or -1
    // (the hidden colour, an empty slot, a colour half-way through a change).
    static std::vector<float> MarksOf(const std::vector<Color>& colors, ThemeType theme);

    // Animates the slots towards the layers, SINGLE_CONTENT_TRANS_TIME per slot; `onFrame`
    // runs after every frame that changed a height, `onComplete` once all slots are there.
    // Slots that stay keep their drawn colour. Replaces a running height animation, whose
    // completion is then dropped.
    void RefreshLiquidHeight(const std::vector<ColorData>& colorDataStack, Callback onFrame,
                             Callback onComplete);
    // Fades the drawn colours of the filled slots to the layers' over SINGLE_CONTENT_TRANS_TIME.
    void RefreshLiquidColor(const std::vector<ColorData>& colorDataStack);
    // `cancelCount` = slots drawn in the hidden colour minus hidden layers; when positive the
    // colours are refreshed.
    void CancelUnknownState(const std::vector<ColorData>& colorDataStack, int& cancelCount);
    void ChangeTheme(ThemeType newTheme);

    // The sum of the slot heights: 1 for a full tube.
    float GetLiquidNormalizedHeight() const;
    // The tilt (degrees, in the unit square's terms) at which the surface reaches the lip.
    float GetLiquidPourNormalizedAngle() const;
    float LiquidAngle() const { return liquidAngle; }
    void SetLiquidNormalizedAngle(float angle);

    // How many pours animate this liquid; the animation runs max(1, count) times as fast.
    void IncLiquidChangeSource() { ++liquidChangeSource; }
    void DecLiquidChangeSource() { --liquidChangeSource; }
    int LiquidChangeSource() const { return liquidChangeSource; }

    void SetFlowState(float height, ColorType color);
    void SetBloomState(bool isEnable, ColorType color);
    void SetBloomLocalPosition(Vector3 localPosition);
    void SetCanvasSorting(const std::string& sortingLayerName, int sortingOrder);

    ThemeType GetThemeType() const { return themeType; }
    const std::vector<Color>& TargetColorArray() const { return targetColorArray; }
    int TargetColorCount() const { return targetColorCount; }
    const std::vector<Color>& LiquidColorArray() const { return liquidColorArray; }
    const std::vector<float>& LiquidHeightArray() const { return liquidHeightArray; }
    int FilledColorCount() const { return filledColorCount; }
    float BaseLiquidHeight() const { return baseLiquidHeight; }
    bool IsHeightChanging() const { return IsRoutineRunning(heightRoutine); }

protected:
    void OnDisable() override;

private:
    void InitLiquidData(int capacity, float baseHeight, const std::vector<Color>& colors);
    void SetLiquidFadeIn(float delayTime, float fadeInTime);
    void SetTargetColors(const std::vector<ColorData>& colorDataStack);
    void PushToMaterial(Model_Content::LiquidType type);
    void StartHeightRoutine(float delay, float slotTime, Callback onFrame, Callback onComplete);
    void StopHeightRoutine();
    Routine LiquidHeightChange(float delay, float slotTime, Callback onFrame, Callback onComplete);
    Routine LiquidColorChange();

    std::vector<Color> targetColorArray;
    int targetColorCount = 0;
    std::vector<Color> liquidColorArray;
    std::vector<float> liquidHeightArray;
    int filledColorCount = 0;
    float liquidAngle = 0;
    int liquidChangeSource = 0;
    float baseLiquidHeight = 0;
    RoutineHandle heightRoutine;
    RoutineHandle colorRoutine;
    ThemeType themeType = ThemeType::NULL_;
    // The fade-in counts itself as one change source until it ends; a pour that takes over the
    // height animation before then takes that count back, or the liquid would stay fast.
    bool isFadeInCounted = false;
};
