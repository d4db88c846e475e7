// A one-line text field the player types into. A click focuses it; while focused, typed text
// (SDL text input) is added at the end and Backspace takes the last character away; Return,
// Escape, a press anywhere else, another field taking the focus or the field being hidden ends
// the edit, and onEndEdit then gets the text. The text shows through the Text on the same node,
// with a blinking caret while focused. At most one field is focused at a time.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

class Text;

class InputField : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    static constexpr float CARET_BLINK_SECONDS = 0.5f;
    static inline const std::string CARET = "|";

    // The text at the end of each edit.
    Event<const std::string&> onEndEdit;
    // The text after each typed character or Backspace that changed it.
    Event<const std::string&> onValueChanged;

    // 0: no limit. Counted in characters, not bytes.
    int characterLimit = 0;
    // Only the digits 0-9 are taken from typing.
    bool digitsOnly = false;

    const std::string& GetText() const { return text; }
    // Replaces the text as it is: no filter, no limit, no event (the caller decides what it shows,
    // such as an error mark).
    void SetText(std::string value);

    void ActivateInputField();
    // Ends the edit of a focused field (onEndEdit runs); nothing for one that is not focused.
    void DeactivateInputField();
    bool IsFocused() const;
    // The focused field, or nothing.
    static InputField* Focused() { return focused.Get(); }

    // What typing does: the characters that pass the filter, up to the limit, added at the end.
    void TypeText(std::string_view utf8);
    void Backspace();
    // One keyboard or text event for this field, as the focused field gets it.
    void HandleSdlEvent(const SDL_Event& event);
    // Where SDL's events reach the fields: text, keys and presses wait here until the focused
    // field's next update. Called by the event watch a focused field installs; tests call it too.
    static void QueueSdlEvent(const SDL_Event& event);

    // The text as shown, caret included.
    std::string ShownText() const;
    Text* TextComponent() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { DeactivateInputField(); }

private:
    void Refresh();
    void DrainQueuedEvents();
    static void StartTextInput();
    static void StopTextInput();

    static inline Ref<InputField> focused;

    std::string text;
    Ref<Text> textComponent;
    double focusTime = 0;
    // A press reached this field since the queued events were last taken: the press among them
    // was on the field, not elsewhere.
    bool pressedSinceDrain = false;
    std::string shown;
};
