// A horizontal scroll view: its "content" child slides left and right under a drag, clamped to
// the content's width. The normalized position runs from 0 (content's left edge at the view's
// left edge) to 1 (right edge at right edge). Drag begin and end are announced for paging.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

class GameObject;

class ScrollRect : public Component, public IDragHandler {
public:
    Event<> onBeginDrag;
    Event<> onEndDrag;

    GameObject* Content() const { return content.Get(); }
    void SetContent(GameObject* node) { content = node; }
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    // How far the content can travel, in the content's parent units (0 when it fits the view).
    float ScrollRange() const;
    bool IsDragging() const { return dragging; }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    // Screen pixels to the content's parent units along x.
    float PixelsToUnits() const;

    Ref<GameObject> content;
    bool dragging = false;
};
