// Turns a button on and off and fades every image and text below it between the normal look and
// a dimmed one. The node's own image is left alone, so a face that must dim is a child image.
// The coefficients start at 0 and are applied only by InitState or a change: a first
// ChangeState(false) on a fresh component fades from black and fully transparent.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenHandle.h"

class Button;
class Image;
class Text;

class NormalButtonStateCtrl : public Component {
public:
    static constexpr float STATE_CHANGE_TIME = 0.5f;

    // At once.
    void InitState(bool isEnable);
    // Faded over STATE_CHANGE_TIME; nothing when already in that state.
    void ChangeState(bool isEnable);
    // Every recorded child on an active node: its initial colour times `colorPara`, alpha
    // `transPara` itself.
    void SetChildComponentColor(float colorPara, float transPara);
    void StopStateChangeAnim();

    bool IsEnable() const { return isEnable; }
    float CurrentColorCoeff() const { return currentColorCoeff; }
    float CurrentTransparencyCoeff() const { return currentTransparencyCoeff; }

    float disableColorPara = 0.8f;
    float disableTransparencyPara = 0.5f;

protected:
    // Records the children and their colours as they are now (inactive ones included).
    void Awake() override;
    void OnDisable() override { StopStateChangeAnim(); }

private:
    void SetInteractable(bool value);

    Ref<Button> button;
    std::vector<std::pair<Ref<Image>, Color>> childImageInitColorDict;
    std::vector<std::pair<Ref<Text>, Color>> childTextInitColorDict;
    bool isEnable = true;
    float currentColorCoeff = 0;
    float currentTransparencyCoeff = 0;
    TweenHandle stateChangeAnim;
};
