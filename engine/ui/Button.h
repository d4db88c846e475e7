// A tappable node: a click while interactable raises onClick. Its look follows its state: the
// node and everything below it are dimmed while it is not interactable, darkened while pressed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/render/SubtreeTint.h"
#include "engine/ui/PointerHandlers.h"

class Button : public Component,
               public SubtreeTint,
               public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr Color PRESSED_TINT{0.82f, 0.82f, 0.86f, 1.0f};
    static constexpr Color DISABLED_TINT{0.55f, 0.57f, 0.62f, 0.7f};

    Event<> onClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) {
        interactable = value;
        if (!value) {
            pressed = false;
        }
    }
    // A button whose look is faded by a state controller keeps its subtree undimmed itself.
    void SetDisabledTintEnabled(bool value) { disabledTintEnabled = value; }
    Color StateTint() const override {
        if (!interactable) {
            return disabledTintEnabled ? DISABLED_TINT : Color::White();
        }
        return pressed ? PRESSED_TINT : Color::White();
    }

    void OnPointerClick(const PointerEventData&) override {
        if (interactable && IsActiveAndEnabled()) {
            onClick.Invoke();
        }
    }
    void OnPointerDown(const PointerEventData&) override { pressed = interactable; }
    void OnPointerUp(const PointerEventData&) override { pressed = false; }

protected:
    void OnDisable() override { pressed = false; }

private:
    bool interactable = true;
    bool pressed = false;
    bool disabledTintEnabled = true;
};
