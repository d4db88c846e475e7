// The liquid's slot animation: heights one slot at a time, colour fades, theme changes.
#include "puzzle/Controller_Content.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Angles.h"
#include "framework/EffectMgr.h"
#include "puzzle/ColorMarks.h"
#include "puzzle/LocalLayout.h"

namespace {

// Colours closer than this (squared, over the four channels) count as the same.
constexpr float SAME_COLOR_EPSILON = 1e-10f;
// A tube holding less than this share of liquid pours at a right angle.
constexpr float MIN_POUR_HEIGHT = 0.01f;

// Moves a tube's liquid from what is drawn to what its layers ask for. The target colours and
// count say where the liquid should end; the drawn colours, heights and filled count say where it
// is. One routine fills or drains a slot at a time and another fades colours in place, both
// sending their progress through PushToMaterial. Init must come first, as it sizes the arrays that
// later calls write into but do not resize. The number of change sources sets the speed of the
// height routine, and the fade-in counts as one source while it runs.
float ColorDistanceSquared(Color a, Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

}  // namespace

void Controller_Content::Init(const std::vector<ColorData>& colorDataStack, int capacity, float baseHeight,
                              ThemeType theme, Vector3 localPosition, Vector3 localScale, RectSize rectSize,
                              bool /*isOnlyShowPeek*/, bool /*isEffectPlayOnEnable*/, float delayFadeInTime,
                              const std::string& contentSortingLayer, int contentSortingOrder,
                              const std::string& /*effectSortingLayer*/, int /*effectSortingOrder*/) {
    themeType = theme;
    viewCtrl->SetCanvasSorting(contentSortingLayer, contentSortingOrder);
    GameObject* self = GetGameObject();
    self->Transform().SetLocalScale(localScale);
    self->Transform().SetLocalRotation(0);
    self->Transform().SetSizeDelta({rectSize.width, rectSize.height});
    LocalLayout::SetPivotLocalPosition(self, localPosition);
    if (LiquidImage* image = viewCtrl->ContentImage()) {
        image->SetSprite(
            Model_Content::Instance()->GetShapeSprite(Model_Content::ShapeType::TYPE_1, capacity));
    }
    const Model_Content::MaterialInfo* materials = Model_Content::Instance()->GetMaterialInfo(theme);
    // The size factor grows with capacity: 4 slots pass 1, 6 slots pass 1.5. The materials are set
    // up before InitLiquidData, which already writes to the content material.
    viewCtrl->InitLiquid(materials != nullptr ? materials->ContentMaterial().get() : nullptr,
                         materials != nullptr ? materials->FlowMaterial().get() : nullptr,
                         static_cast<float>(capacity) * 0.25f);
    // Both routines stop before the arrays are rebuilt, since they index into them across frames.
    // The source count is zeroed after StopHeightRoutine, which may still take one off for an
    // unfinished fade-in; zeroing first could leave it at -1.
    StopRoutine(colorRoutine);
    StopHeightRoutine();
    liquidChangeSource = 0;
    InitLiquidData(capacity, baseHeight, GetColorArrayFromStack(&colorDataStack, theme));
    SetLiquidFadeIn(delayFadeInTime, Model_Content::FADE_IN_TIME);
    EffectMgr::SetConfettiEffectSorting(viewCtrl->GetBloomParticleSystem(), contentSortingLayer,
                                        contentSortingOrder);
}

std::vector<Color> Controller_Content::GetColorArrayFromStack(const std::vector<ColorData>* colorDataStack,
                                                              ThemeType theme) {
    std::vector<Color> colors;
    if (colorDataStack == nullptr) {
        return colors;
    }
    colors.reserve(colorDataStack->size());
    for (const ColorData& layer : *colorDataStack) {
        colors.push_back(layer.IsUnknownState()
                             ? Model_Content::COLOR_UNKNOWN
                             : Model_Content::Instance()->GetColor(theme, layer.ColorType()));
    }
    return colors;
}

void Controller_Content::InitLiquidData(int capacity, float baseHeight, const std::vector<Color>& colors) {
    // A negative capacity becomes zero before the cast, which would otherwise turn it into a huge
    // size.
    const std::size_t slots = static_cast<std::size_t>(std::max(capacity, 0));
    baseLiquidHeight = baseHeight;
    filledColorCount = 0;
    // Layers beyond the capacity are dropped: 5 colours in 4 slots give a count of 4. This bound
    // also keeps the copy below inside the array.
    targetColorCount = static_cast<int>(std::min(colors.size(), slots));
    targetColorArray.assign(slots, Model_Content::COLOR_NULL);
    std::copy_n(colors.begin(), targetColorCount, targetColorArray.begin());
    // Nothing is drawn yet and the filled count is zero, so the height routine starts at the
    // bottom slot.
    liquidColorArray.assign(slots, Model_Content::COLOR_NULL);
    liquidHeightArray.assign(slots, 0.0f);
    liquidAngle = 0;
    // Sending the empty state now keeps liquid from an earlier use off the screen while the
    // fade-in delay runs.
    PushToMaterial(Model_Content::LiquidType::IDLE);
}

// Call this with no height routine running, as Init does. Otherwise StartHeightRoutine would stop
// the old routine and take back the source that was just counted here.
void Controller_Content::SetLiquidFadeIn(float delayTime, float fadeInTime) {
    viewCtrl->SetContentFadeIn(delayTime, fadeInTime);
    ++liquidChangeSource;
    isFadeInCounted = true;
    // The time is shared among all slots, filled or not: 1 second over 4 slots gives 0.25 each, so
    // a tube with two layers finishes rising after half a second. Without slots there is nothing
    // to divide by.
    const float slotTime =
        liquidHeightArray.empty() ? fadeInTime : fadeInTime / static_cast<float>(liquidHeightArray.size());
    // Runs when the rise ends by itself. If it is cut short, StopHeightRoutine returns the count
    // instead, and the flag makes sure that only one of them does.
    StartHeightRoutine(delayTime, slotTime, nullptr, [this] {
        if (isFadeInCounted) {
            isFadeInCounted = false;
            --liquidChangeSource;
        }
    });
}

// Replaces the target colours but not the target count. A height refresh sets the count itself; a
// colour refresh leaves it, so no slot fills or drains because of it.
void Controller_Content::SetTargetColors(const std::vector<ColorData>& colorDataStack) {
    const std::vector<Color> colors = GetColorArrayFromStack(&colorDataStack, themeType);
    const std::size_t count = std::min(colors.size(), targetColorArray.size());
    std::fill(targetColorArray.begin(), targetColorArray.end(), Model_Content::COLOR_NULL);
    std::copy_n(colors.begin(), count, targetColorArray.begin());
}

void Controller_Content::RefreshLiquidHeight(const std::vector<ColorData>& colorDataStack, Callback onFrame,
                                             Callback onComplete) {
    SetTargetColors(colorDataStack);
    // This count gives the direction: with 4 slots filled and 2 layers left, the routine drains
    // the top slot, then the one below it.
    targetColorCount = static_cast<int>(std::min(colorDataStack.size(), targetColorArray.size()));
    StartHeightRoutine(0, Model_Content::SINGLE_CONTENT_TRANS_TIME, std::move(onFrame),
                       std::move(onComplete));
}

// A fade that is interrupted goes on from the colours drawn at that moment, because the new
// routine takes those as its start.
void Controller_Content::RefreshLiquidColor(const std::vector<ColorData>& colorDataStack) {
    SetTargetColors(colorDataStack);
    StopRoutine(colorRoutine);
    colorRoutine = StartRoutine(LiquidColorChange());
}

void Controller_Content::CancelUnknownState(const std::vector<ColorData>& colorDataStack, int& cancelCount) {
    const int hidden =
        static_cast<int>(std::count_if(colorDataStack.begin(), colorDataStack.end(),
                                       [](const ColorData& layer) { return layer.IsUnknownState(); }));
    const int drawnHidden =
        static_cast<int>(std::count_if(liquidColorArray.begin(), liquidColorArray.end(), [](Color c) {
            return ColorDistanceSquared(c, Model_Content::COLOR_UNKNOWN) < SAME_COLOR_EPSILON;
        }));
    // With 3 slots drawn hidden and 2 layers still hidden the result is 1, and one slot fades to
    // its true colour. It can be negative, for instance while hidden layers have yet to rise, and
    // then nothing is refreshed.
    cancelCount = drawnHidden - hidden;
    if (cancelCount > 0) {
        RefreshLiquidColor(colorDataStack);
    }
}

void Controller_Content::ChangeTheme(ThemeType newTheme) {
    if (newTheme == themeType) {
        return;
    }
    // Target, flow and bloom colours are looked up through this field, so calls made from here on
    // use the new theme.
    themeType = newTheme;
    const Model_Content::MaterialInfo* materials = Model_Content::Instance()->GetMaterialInfo(newTheme);
    viewCtrl->ChangeContentMaterial(materials != nullptr ? materials->ContentMaterial().get() : nullptr);
    viewCtrl->InitFlowMaterial(materials != nullptr ? materials->FlowMaterial().get() : nullptr);
}

// A slot that is part filled counts with its present height, so the result moves smoothly during a
// pour.
float Controller_Content::GetLiquidNormalizedHeight() const {
    float sum = 0;
    for (float height : liquidHeightArray) {
        sum += height;
    }
    return sum;
}

float Controller_Content::GetLiquidPourNormalizedAngle() const {
    const float h = GetLiquidNormalizedHeight();
    if (h >= 0.5f) {
        // At least half full, the air above the tilted surface is a triangle as wide as the square
        // and 2(1 - h) high. For h = 0.75 that gives atan(0.5), about 26.6 degrees; a full tube
        // gives 0.
        return RadiansToDegrees(std::atan(2 * (1 - h)));
    }
    if (h >= MIN_POUR_HEIGHT) {
        // Below half, the liquid itself is the triangle, with height 1 and base 2h. For h = 0.25
        // that gives atan(2), about 63.4 degrees. Both formulas give 45 at h = 0.5, so the angle
        // does not jump between them.
        return RadiansToDegrees(std::atan(1 / (2 * h)));
    }
    return 90;
}

// Sends only the surface line, as tilting changes no colour. The angle is stored even without a
// material, so the next full push includes it.
void Controller_Content::SetLiquidNormalizedAngle(float angle) {
    liquidAngle = angle;
    if (Material* material = viewCtrl->ContentMaterial()) {
        UICtrl_Content::SetMaterialLine(*material, liquidAngle, liquidHeightArray);
    }
}

void Controller_Content::SetFlowState(float height, ColorType color) {
    viewCtrl->SetFlowHeight(height);
    viewCtrl->SetFlowColor(Model_Content::Instance()->GetColor(themeType, color));
}

void Controller_Content::SetBloomState(bool isEnable, ColorType color) {
    // The colour is set before the bloom is switched on; when switching off, the colour argument
    // is ignored.
    if (isEnable) {
        viewCtrl->SetBloomColor(Model_Content::Instance()->GetColor(themeType, color));
    }
    viewCtrl->SetBloomState(isEnable);
}

void Controller_Content::SetBloomLocalPosition(Vector3 localPosition) {
    viewCtrl->SetBloomLocalPosition(localPosition);
}

void Controller_Content::SetCanvasSorting(const std::string& sortingLayerName, int sortingOrder) {
    viewCtrl->SetCanvasSorting(sortingLayerName, sortingOrder);
}

// Stopped routines do not reach their completion callback. The height routine goes through
// StopHeightRoutine so that an unfinished fade-in gives its source count back.
void Controller_Content::OnDisable() {
    StopRoutine(colorRoutine);
    StopHeightRoutine();
}

void Controller_Content::PushToMaterial(Model_Content::LiquidType type) {
    if (Material* material = viewCtrl->ContentMaterial()) {
        UICtrl_Content::SetContentMaterialData(*material, type, liquidColorArray, liquidAngle,
                                               liquidHeightArray);
        // Marks are worked out anew from the drawn colours at each push, so a slot loses its mark
        // during a fade and gains the new one at the end.
        UICtrl_Content::SetMaterialMarks(*material, MarksOf(liquidColorArray, themeType));
    }
}

std::vector<float> Controller_Content::MarksOf(const std::vector<Color>& colors, ThemeType theme) {
    std::vector<float> marks(colors.size(), -1.0f);
    Model_Content* content = Model_Content::Instance();
    for (std::size_t slot = 0; slot < colors.size(); ++slot) {
        if (colors[slot].a <= 0) {
            continue;
        }
        // Walks the colour codes as consecutive integers, both ends included; the first colour
        // that matches gives the mark.
        for (int code = static_cast<int>(ColorType::TYPE_1); code <= static_cast<int>(ColorType::TYPE_12); ++code) {
            const ColorType color = static_cast<ColorType>(code);
            if (ColorDistanceSquared(colors[slot], content->GetColor(theme, color)) < SAME_COLOR_EPSILON) {
                marks[slot] = static_cast<float>(ColorMarks::SymbolOf(color));
                break;
            }
        }
    }
    return marks;
}

void Controller_Content::StartHeightRoutine(float delay, float slotTime, Callback onFrame,
                                            Callback onComplete) {
    // Two height routines at once would both change the same slots and filled count, so the old
    // one goes first.
    StopHeightRoutine();
    heightRoutine =
        StartRoutine(LiquidHeightChange(delay, slotTime, std::move(onFrame), std::move(onComplete)));
}

void Controller_Content::StopHeightRoutine() {
    // The running check has to come before StopRoutine. With a fade-in and one pour counted, the
    // sum drops from 2 to 1 here, and the pour runs at normal speed.
    if (IsRoutineRunning(heightRoutine) && isFadeInCounted) {
        isFadeInCounted = false;
        --liquidChangeSource;
    }
    StopRoutine(heightRoutine);
}

Routine Controller_Content::LiquidHeightChange(float delay, float slotTime, Callback onFrame,
                                               Callback onComplete) {
    if (delay > 0) {
        co_await WaitForSeconds{delay};
    }
    while (true) {
        // Worked out each frame, so a pour that joins or leaves changes the speed at once. With a
        // slot height of 0.25, a slot time of 0.5 and a frame of 0.02 seconds, one source adds
        // 0.01 per frame and two add 0.02. The lower bounds keep the liquid moving with no source
        // counted and avoid dividing by zero.
        const float step = Time::deltaTime() * baseLiquidHeight *
                           static_cast<float>(std::max(1, liquidChangeSource)) / std::max(slotTime, 1e-6f);
        Model_Content::LiquidType type = Model_Content::LiquidType::IDLE;
        if (filledColorCount < targetColorCount) {
            const std::size_t slot = static_cast<std::size_t>(filledColorCount);
            if (ColorDistanceSquared(liquidColorArray[slot], targetColorArray[slot]) >= SAME_COLOR_EPSILON) {
                liquidColorArray[slot] = targetColorArray[slot];
            }
            liquidHeightArray[slot] += step;
            // Overshoot is cut off rather than carried into the next slot, so a filled slot is
            // exactly one slot high and at most one slot completes per frame.
            if (liquidHeightArray[slot] >= baseLiquidHeight) {
                liquidHeightArray[slot] = baseLiquidHeight;
                ++filledColorCount;
            }
            type = Model_Content::LiquidType::POUR_IN;
        } else if (filledColorCount > targetColorCount) {
            const std::size_t slot = static_cast<std::size_t>(filledColorCount - 1);
            liquidHeightArray[slot] -= step;
            // The colour is cleared only once the slot is empty, so the draining liquid keeps its
            // colour to the end.
            if (liquidHeightArray[slot] <= 0) {
                liquidHeightArray[slot] = 0;
                liquidColorArray[slot] = Model_Content::COLOR_NULL;
                --filledColorCount;
            }
            type = Model_Content::LiquidType::POUR_OUT;
        } else {
            // Reached one frame after the last height change. The extra push takes the material
            // out of its pouring state.
            PushToMaterial(Model_Content::LiquidType::IDLE);
            // The handle is cleared before the callback, which may start another height animation:
            // its handle would be lost if this line ran afterwards, and IsHeightChanging already
            // reports false inside the callback.
            heightRoutine = {};
            if (onComplete) {
                onComplete();
            }
            co_return;
        }
        PushToMaterial(type);
        if (onFrame) {
            onFrame();
        }
        co_await NextFrame{};
    }
}

Routine Controller_Content::LiquidColorChange() {
    // A fixed copy, because blending from the colours already changed would compound the fade from
    // frame to frame.
    const std::vector<Color> startColors = liquidColorArray;
    float elapsed = 0;
    while (true) {
        elapsed += Time::deltaTime();
        const float t = std::clamp(elapsed / Model_Content::SINGLE_CONTENT_TRANS_TIME, 0.0f, 1.0f);
        // Slots above the target count are left alone. The count is read each frame, as a height
        // refresh can change it during the fade.
        const std::size_t count =
            std::min(static_cast<std::size_t>(std::max(targetColorCount, 0)), liquidColorArray.size());
        for (std::size_t slot = 0; slot < count; ++slot) {
            // The last step assigns the target itself, so no rounding is left over and MarksOf can
            // match the colour again.
            liquidColorArray[slot] =
                t >= 1 ? targetColorArray[slot] : Color::Lerp(startColors[slot], targetColorArray[slot], t);
        }
        PushToMaterial(Model_Content::LiquidType::IDLE);
        if (t >= 1) {
            colorRoutine = {};
            co_return;
        }
        co_await NextFrame{};
    }
}
