// What a component implements to take pointer events. The event system walks up from the
// object under the pointer to the first component that takes the event.
#pragma once

#include "engine/ui/PointerEventData.h"

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A click is a press and a release on the same object that did not become a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
    // A handler that does nothing with clicks lets the search go on to its parents.
    virtual bool TakesClicks() const { return true; }
};

// Drags: a handler that does not want them (a card without drag entries) passes them to the
// next handler above it, such as the scroll view the card lies on.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual bool TakesDrags() const { return true; }
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};
