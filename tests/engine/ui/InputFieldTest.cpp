// The text field: what a click, typed text, Backspace and the keys that end an edit do, what the
// filters let through, and when an edit ends on its own (a press elsewhere, another field, the
// field hidden).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Drives text fields through an engine and reads back what they hold, what they show and which
// edits have ended. The helpers here build raw SDL events, which Deliver queues and has taken in
// one engine step, while Click goes through the event system and moves the focus. The fixture puts
// two fields on one canvas and gathers ended edits in a shared list as "name:value", so a test
// sees both that an edit ended and how often. The last test pushes its events into SDL's own queue
// instead.
SDL_Event TextEvent(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
    return event;
}

SDL_Event KeyEvent(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

// The position stays 0, 0, so the event itself does not say what was pressed; the pointer calls a
// test makes around it decide whether the press counts as on the field.
SDL_Event PressEvent() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    return event;
}

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = GameObject::Create("CanvasExpand");
        canvas->AddComponent<Canvas>()->SetSortingLayerName("UI");
        canvas->AddComponent<CanvasScaler>();
        // Both rects are 110 high and lie 400 apart, so a click on the middle of one cannot land
        // on the other.
        first = MakeField("First", {0, 200});
        second = MakeField("Second", {0, -200});
        engine.Step();
    }

    InputField* MakeField(const char* name, Vector2 position) {
        GameObject* node = GameObject::Create(name, canvas);
        node->Transform().SetLocalPosition({position.x, position.y, 0});
        node->Transform().SetSizeDelta({500, 110});
        Text* text = node->AddComponent<Text>();
        text->SetText("7");
        // The text is the only graphic on the node, so it has to take raycasts for a click to
        // reach the field.
        text->SetRaycastTarget(true);
        InputField* field = node->AddComponent<InputField>();
        // The inner brackets make a std::string first, since two C strings cannot be added:
        // "First" and "7" give "First:7". The listener keeps only the pointer `name`, so the name
        // must outlive the field, as a literal does.
        field->onEndEdit.AddListener(
            [this, name](const std::string& value) { ended.push_back(name + (":" + value)); });
        return field;
    }
    void Click(InputField* field) {
        // The size has to be that of the engine below, or the point is worked out for another
        // screen.
        engine.Events().Click(EventSystem::ScreenCenterOf(*field->GetGameObject(), 540, 960));
    }
    // What SDL delivers to a focused field, taken at its next update.
    void Deliver(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            InputField::QueueSdlEvent(event);
        }
        engine.Step();
    }

    // Made before the engine: a field still focused when the scene goes ends its edit then.
    std::vector<std::string> ended;
    Engine engine{HeadlessSettings(540, 960)};
    GameObject* canvas = nullptr;
    InputField* first = nullptr;
    InputField* second = nullptr;
};

TEST_F(InputFieldTest, StartsWithItsTextAndTakesTypingOnlyOnceClicked) {
    EXPECT_EQ(first->GetText(), "7");
    // This text must be dropped and not kept for later: were it still queued at the click below,
    // the field would end up with "71215" and not "715".
    Deliver({TextEvent("12")});
    EXPECT_EQ(first->GetText(), "7") << "typing reaches no field that is not focused";

    Click(first);
    ASSERT_TRUE(first->IsFocused());
    // "7" grows to "712", Backspace leaves "71", and the last event makes it "715".
    Deliver({TextEvent("12"), KeyEvent(SDLK_BACKSPACE), TextEvent("5")});
    EXPECT_EQ(first->GetText(), "715");
    EXPECT_TRUE(ended.empty());

    Deliver({KeyEvent(SDLK_RETURN), TextEvent("9")});
    EXPECT_FALSE(first->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"First:715"});
    EXPECT_EQ(first->GetText(), "715") << "what comes after Return is typed into no field";
    EXPECT_EQ(first->TextComponent()->GetText(), "715") << "no caret once the edit has ended";
}

TEST_F(InputFieldTest, FiltersAndLimitsWhatIsTyped) {
    struct Case {
        bool digitsOnly;
        int limit;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {false, 0, "ab 3", "ab 3"},
        {true, 0, "a1-2.3 4", "1234"},
        {false, 4, "abcdef", "abcd"},
        {false, 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},  // characters, not bytes
        {true, 9, "12345678901", "123456789"},
        {false, 0, "a\tb\x01", "ab"},  // control characters are not text
    };
    for (const Case& c : cases) {
        // Typing adds to what is there, so each case starts from an empty text. A limit of 0 means
        // no limit.
        first->SetText("");
        first->digitsOnly = c.digitsOnly;
        first->characterLimit = c.limit;
        first->TypeText(c.typed);
        EXPECT_EQ(first->GetText(), c.expected) << c.typed;
    }
}

TEST_F(InputFieldTest, BackspaceTakesAWholeCharacter) {
    first->SetText("a\xC3\xA9");
    first->Backspace();
    EXPECT_EQ(first->GetText(), "a");
    first->Backspace();
    // One press more than there are characters: on an empty text it has to do nothing.
    first->Backspace();
    EXPECT_EQ(first->GetText(), "");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndAPressOnTheFieldDoesNot) {
    Click(first);
    const Vector2 onField = EventSystem::ScreenCenterOf(*first->GetGameObject(), 540, 960);
    engine.Events().PointerDown(onField);
    Deliver({PressEvent()});
    engine.Events().PointerUp(onField);
    EXPECT_TRUE(first->IsFocused());

    // The same event as above, now with no pointer down on the field, counts as a press elsewhere.
    // The single entry in `ended` also shows that the first press did not end the edit and start
    // it again.
    Deliver({PressEvent()});
    EXPECT_FALSE(first->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"First:7"});
}

TEST_F(InputFieldTest, OneFieldIsFocusedAtATime) {
    Click(first);
    Click(second);
    EXPECT_FALSE(first->IsFocused());
    EXPECT_TRUE(second->IsFocused());
    EXPECT_EQ(InputField::Focused(), second);
    EXPECT_EQ(ended, std::vector<std::string>{"First:7"});

    Deliver({TextEvent("3")});
    EXPECT_EQ(first->GetText(), "7");
    EXPECT_EQ(second->GetText(), "73");
}

TEST_F(InputFieldTest, HidingAFocusedFieldEndsItsEditAndAHiddenFieldCannotBeFocused) {
    Click(first);
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(ended, std::vector<std::string>{"First:7"});
    EXPECT_EQ(InputField::Focused(), nullptr);
    first->ActivateInputField();
    EXPECT_FALSE(first->IsFocused());
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    Click(first);
    engine.Step();
    EXPECT_EQ(first->TextComponent()->GetText(), "7" + InputField::CARET);
    // The extra 0.05 s carries the clock just past the moment the caret goes out; one more full
    // period then lands just past the moment it comes back, so neither check sits on the edge of a
    // blink.
    engine.StepSeconds(InputField::CARET_BLINK_SECONDS + 0.05);
    EXPECT_EQ(first->TextComponent()->GetText(), "7");
    engine.StepSeconds(InputField::CARET_BLINK_SECONDS);
    EXPECT_EQ(first->TextComponent()->GetText(), "7" + InputField::CARET);
    EXPECT_EQ(first->GetText(), "7") << "the caret is only shown";
}

TEST_F(InputFieldTest, SetTextShowsTheTextAsGivenWithoutEndingAnEdit) {
    first->digitsOnly = true;
    first->characterLimit = 2;
    // Five letters break both the digit filter and the limit of 2, which hold for typed text only.
    first->SetText("ERROR");
    EXPECT_EQ(first->GetText(), "ERROR");
    EXPECT_EQ(first->TextComponent()->GetText(), "ERROR");
    EXPECT_TRUE(ended.empty());
}

}  // namespace

// With a video subsystem (SDL's dummy driver in tests), typed text reaches the focused field the
// way a keyboard's does: SDL's own event queue, watched while the field is focused.
TEST(InputFieldWindowed, TextFromSdlsEventQueueReachesTheFocusedField) {
    EngineSettings settings;
    settings.width = 540;
    settings.height = 960;
    Engine engine(settings);
    if (!engine.Ok() || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        GTEST_SKIP() << "no window can be made here";
    }
    GameObject* canvas = GameObject::Create("CanvasExpand");
    canvas->AddComponent<Canvas>()->SetSortingLayerName("UI");
    canvas->AddComponent<CanvasScaler>();
    GameObject* node = GameObject::Create("Field", canvas);
    node->Transform().SetSizeDelta({500, 110});
    node->AddComponent<Text>()->SetRaycastTarget(true);
    InputField* field = node->AddComponent<InputField>();
    engine.Step();

    SDL_Event typed = TextEvent("4");
    SDL_PushEvent(&typed);
    engine.Step();
    EXPECT_EQ(field->GetText(), "") << "nothing is watched while no field is focused";

    field->ActivateInputField();
    // SDL copies an event when it is pushed, so `typed` can be used twice. Had the first push
    // survived the step before, the field would read "44".
    SDL_PushEvent(&typed);
    SDL_Event enter = KeyEvent(SDLK_RETURN);
    SDL_PushEvent(&enter);
    engine.Step();
    EXPECT_EQ(field->GetText(), "4");
    EXPECT_FALSE(field->IsFocused());
}
