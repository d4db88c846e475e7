// Button and image click wiring.
#include "framework/Base_View_UI.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "framework/Model_LocalizationText.h"

// Connects buttons, other tappable objects and text elements to their behaviour, treating an
// absent element as nothing to do. Buttons use their own click event, while other objects get a
// pointer-click entry on an event trigger. Both ways add a listener, so wiring an object twice
// makes one tap run both.
void Base_View_UI::AddButtonClickListener(GameObject* object, std::function<void()> listener) {
    if (object == nullptr) {
        return;
    }
    if (Button* button = object->GetComponent<Button>()) {
        button->onClick.AddListener(std::move(listener));
    }
}

void Base_View_UI::AddObjectClickListener(GameObject* object, std::function<void()> listener) {
    // An empty std::function is refused here because calling it at tap time would throw.
    if (object == nullptr || !listener) {
        return;
    }
    EventTrigger* trigger = object->GetComponent<EventTrigger>();
    if (trigger == nullptr) {
        trigger = object->AddComponent<EventTrigger>();
    }
    trigger->AddEntry(EventTrigger::EventTriggerType::POINTER_CLICK,
                      [listener = std::move(listener)](const PointerEventData&) { listener(); });
}

void Base_View_UI::SetTextLocalizationContent(Text* text, LocalizationData::ContentType type,
                                              const std::vector<std::string>& args) {
    if (text == nullptr) {
        return;
    }
    std::string format;
    std::shared_ptr<Font> font;
    // The lookup hands out a font as well, which is dropped here. On failure the return comes
    // before any formatting, so the old text stays.
    if (!Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(type, format, font)) {
        return;
    }
    text->SetText(Model_LocalizationText::FormatContent(format, args));
}
