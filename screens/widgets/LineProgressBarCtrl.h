// A horizontal fill bar with a handle riding on the fill's end that shows the percentage. The bar
// node's width is the full bar; the fill ("IMG_Fill") grows from the bar's left edge.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

class GameObject;
class Text;

class LineProgressBarCtrl : public Component {
public:
    static constexpr float CHANGE_TO_DURATION = 0.5f;

    // Finds the parts, takes the bar's current width as the full width, then shows 0. Values
    // below `minShowWidth` (a fraction of the bar) show an empty bar without the handle.
    void Init(float minShowWidth);
    void SetProgressBar(float percent);
    void SetProgressBar(float value, float target) { SetProgressBar(target != 0 ? value / target : 0.0f); }
    void SetProgressBarDirect(float percent);
    void SetProgressBarChangeTo(float target, std::function<void()> onComplete = {});
    // Linear on unscaled time from the shown value; `onComplete` runs at the end when given.
    void SetProgressBarChangeAnim(float target, float duration, std::function<void()> onComplete = {});

    float PercentValue() const { return percentValue; }
    float ProgressWidth() const { return progressWidth; }
    bool IsHandleShown() const;

protected:
    void OnDestroy() override;

private:
    void StopAnim();

    Ref<GameObject> fillRect;
    Ref<GameObject> handlerTrans;
    Ref<Text> handlerText;
    TweenHandle progressAnimTweener;
    float minShowWidth = 0;
    float progressWidth = 0;
    float percentValue = 0;
};
