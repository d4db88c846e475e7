// Base of the controllers of game elements and screens: the logic half of an element, paired
// with its view T on the same object. Derived controllers register their bus listeners in
// RegistMsgEvent and remove exactly the same set in RemoveMsgEvent.
#pragma once

#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "framework/Base_Controller.h"

template <class T>
class Base_Controller_GameElement : public Base_Controller {
public:
    using PointerListener = std::function<void(const PointerEventData&)>;

    T* ViewCtrl() const { return viewCtrl; }

    virtual void RegistMsgEvent() {}
    virtual void RemoveMsgEvent() {}

    // Appends one trigger entry per map entry, in the order of the event types. Nothing for an
    // absent map.
    void SetEventListener(const std::map<EventTrigger::EventTriggerType, PointerListener>* eventDict) {
        if (eventDict == nullptr) {
            return;
        }
        EventTrigger* trigger = GetGameObject()->template GetComponent<EventTrigger>();
        if (trigger == nullptr) {
            trigger = GetGameObject()->template AddComponent<EventTrigger>();
        }
        for (const auto& [type, listener] : *eventDict) {
            trigger->AddEntry(type, listener);
        }
    }

protected:
    // The creation hook: the view on the same object, attached when missing.
    void Awake() override {
        viewCtrl = GetGameObject()->template GetComponent<T>();
        if (viewCtrl == nullptr) {
            viewCtrl = GetGameObject()->template AddComponent<T>();
        }
    }

    T* viewCtrl = nullptr;
};
