// Pointer-event entries on a node that has no button: clicks, drag begin and drag end, each a
// list of callbacks. A trigger without drag entries lets drags pass to the node above it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

class EventTrigger : public Component, public IPointerClickHandler, public IDragHandler {
public:
    enum class EventTriggerType { POINTER_CLICK = 4, BEGIN_DRAG = 13, END_DRAG = 14 };

    struct Entry {
        EventTriggerType eventID;
        std::function<void(const PointerEventData&)> callback;
    };

    void AddEntry(EventTriggerType type, std::function<void(const PointerEventData&)> callback) {
        triggers.push_back({type, std::move(callback)});
    }
    const std::vector<Entry>& Triggers() const { return triggers; }
    void ClearEntries() { triggers.clear(); }

    bool TakesClicks() const override { return Has(EventTriggerType::POINTER_CLICK); }
    bool TakesDrags() const override { return Has(EventTriggerType::BEGIN_DRAG) || Has(EventTriggerType::END_DRAG); }
    void OnPointerClick(const PointerEventData& event) override { Fire(EventTriggerType::POINTER_CLICK, event); }
    void OnBeginDrag(const PointerEventData& event) override { Fire(EventTriggerType::BEGIN_DRAG, event); }
    void OnDrag(const PointerEventData&) override {}
    void OnEndDrag(const PointerEventData& event) override { Fire(EventTriggerType::END_DRAG, event); }

private:
    bool Has(EventTriggerType type) const {
        for (const Entry& entry : triggers) {
            if (entry.eventID == type) {
                return true;
            }
        }
        return false;
    }
    void Fire(EventTriggerType type, const PointerEventData& event) {
        if (!IsActiveAndEnabled()) {
            return;
        }
        // Callbacks may add entries; walk a copy.
        const std::vector<Entry> snapshot = triggers;
        for (const Entry& entry : snapshot) {
            if (entry.eventID == type && entry.callback) {
                entry.callback(event);
            }
        }
    }

    std::vector<Entry> triggers;
};
