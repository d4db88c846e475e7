// Typing into a field. SDL hands keyboard and text events to the loop, which knows nothing of
// fields; a focused field watches SDL's event stream instead and takes what it needs in its own
// update, after the pointer events of the frame have been delivered.
#include "engine/ui/InputField.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace {

// Typing is collected as SDL events in one mutex-guarded queue and replayed in order during the
// focused field's update. ActivateInputField empties the queue and installs the event watch;
// Update drains the batch through HandleSdlEvent, which edits the text or ends the edit;
// DeactivateInputField removes the watch and empties the queue again. Edits and focus changes go
// through Refresh, which passes the text and caret on to the Text component.
struct EventQueue {
    std::mutex mutex;
    std::vector<SDL_Event> events;
    bool watching = false;
};

// A function-local static is built on first use, thread-safely, so the watch may reach it from
// another thread.
EventQueue& Queue() {
    static EventQueue queue;
    return queue;
}

bool IsPress(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN;
}

// SDL may call a watch from whichever thread pushed the event; the queue is locked for that.
int SDLCALL WatchEvents(void*, SDL_Event* event) {
    if (event != nullptr && (event->type == SDL_TEXTINPUT || event->type == SDL_KEYDOWN || IsPress(*event))) {
        InputField::QueueSdlEvent(*event);
    }
    // SDL ignores what an event watch returns; the event goes on to the loop either way.
    return 0;
}

// The length in bytes of the UTF-8 sequence starting with `lead`; 0 for a byte that cannot
// start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // The high bits of the lead byte give the length: 0xC3 & 0xE0 is 0xC0, so two bytes; a
    // continuation byte such as 0xA9 matches no case and gives 0.
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

int CharacterCount(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

void InputField::Awake() {
    if (Text* own = GetGameObject()->GetComponent<Text>()) {
        textComponent = own;
        text = own->GetText();
    }
}

Text* InputField::TextComponent() const {
    return textComponent.Get();
}

void InputField::SetText(std::string value) {
    text = std::move(value);
    Refresh();
}

bool InputField::IsFocused() const {
    return focused.Get() == this;
}

void InputField::ActivateInputField() {
    if (IsFocused() || !IsActiveAndEnabled()) {
        return;
    }
    // The other field must end first: its StopTextInput would otherwise remove the watch installed
    // below.
    if (InputField* other = focused.Get()) {
        other->DeactivateInputField();
    }
    {
        std::lock_guard lock(Queue().mutex);
        Queue().events.clear();
    }
    focused = this;
    // The press behind this click set the flag; left set, it would make the first drain take a
    // press elsewhere for one on this field.
    pressedSinceDrain = false;
    // The blink counts from here, so the caret shows for the first 0.5 s.
    focusTime = Time::unscaledTime();
    StartTextInput();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) {
        return;
    }
    // The focus goes before Refresh so that the caret disappears, and before onEndEdit so that a
    // listener may focus a field again without this call undoing it.
    focused.Reset();
    StopTextInput();
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::TypeText(std::string_view utf8) {
    const std::string before = text;
    int count = CharacterCount(text);
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || at + length > utf8.size()) {
            ++at;  // not UTF-8: the byte is dropped
            continue;
        }
        const std::string_view character = utf8.substr(at, length);
        at += length;
        const bool accepted =
            digitsOnly ? (length == 1 && lead >= '0' && lead <= '9') : (length > 1 || lead >= 0x20);
        // With a limit of 3 and "12" in the field, typing "345" adds the 3 and skips the rest.
        if (!accepted || (characterLimit > 0 && count >= characterLimit)) {
            continue;
        }
        text += character;
        ++count;
    }
    if (text != before) {
        Refresh();
        onValueChanged.Invoke(text);
    }
}

void InputField::Backspace() {
    if (text.empty()) {
        return;
    }
    std::size_t cut = text.size() - 1;
    // Steps back over continuation bytes to the lead byte: in 61 C3 A9 cut goes from 2 to 1, and
    // only 61 stays.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.erase(cut);
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::HandleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        TypeText(event.text.text);
        return;
    }
    if (event.type != SDL_KEYDOWN) {
        return;
    }
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
            Backspace();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
            // Escape ends the edit as Return does: the typed text is kept, not rolled back.
            DeactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::QueueSdlEvent(const SDL_Event& event) {
    std::lock_guard lock(Queue().mutex);
    Queue().events.push_back(event);
}

void InputField::OnPointerDown(const PointerEventData&) {
    pressedSinceDrain = true;
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!IsFocused()) {
        return;
    }
    DrainQueuedEvents();
    // Runs without new events too, since the caret blinks with time alone.
    Refresh();
}

void InputField::DrainQueuedEvents() {
    std::vector<SDL_Event> batch;
    {
        std::lock_guard lock(Queue().mutex);
        // Taken out under the lock but handled outside it: an event may end the edit, and
        // StopTextInput locks the same non-recursive mutex.
        batch.swap(Queue().events);
    }
    // The pointer events of the frame have been delivered by now, so a press on this field has
    // already said so.
    const bool pressedHere = pressedSinceDrain;
    pressedSinceDrain = false;
    for (const SDL_Event& event : batch) {
        if (!IsFocused()) {
            return;  // the edit ended; what follows was typed into no field
        }
        if (IsPress(event)) {
            if (!pressedHere) {
                DeactivateInputField();
            }
            continue;
        }
        HandleSdlEvent(event);
    }
}

std::string InputField::ShownText() const {
    if (!IsFocused()) {
        return text;
    }
    const double since = Time::unscaledTime() - focusTime;
    // At 0.7 s the remainder 0.7 is not below 0.5, so the caret is off; at 1.2 s it is 0.2, so on.
    const bool caretOn = std::fmod(since, 2.0 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    return caretOn ? text + CARET : text;
}

void InputField::Refresh() {
    Text* target = textComponent.Get();
    if (target == nullptr) {
        return;
    }
    std::string now = ShownText();
    if (now != shown || target->GetText() != now) {
        shown = now;
        target->SetText(std::move(now));
    }
}

void InputField::StartTextInput() {
    EventQueue& queue = Queue();
    if (!queue.watching && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_AddEventWatch(WatchEvents, nullptr);
        queue.watching = true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StartTextInput();
    }
}

void InputField::StopTextInput() {
    EventQueue& queue = Queue();
    if (queue.watching) {
        // The watch goes before the queue is cleared, so that it cannot fill it again.
        SDL_DelEventWatch(WatchEvents, nullptr);
        queue.watching = false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StopTextInput();
    }
    std::lock_guard lock(queue.mutex);
    queue.events.clear();
}
