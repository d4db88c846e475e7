// The setter's fields and buttons.
#include "screens/debug/UICtrl_LevelSet.h"

#include <charconv>

// Keeps two accepted numbers apart from the text in their input fields. The setters write both
// number and text, while the end of an edit runs TryParseNumber and changes the number only if the
// whole text parses. The controller reads the numbers, never the raw text.
void UICtrl_LevelSet::Awake() {
    Base_View_UI_Popup::Awake();
    if (GameObject* node = GetViewObj("IMG_Panel/TEXT_LevelInputField")) {
        levelInputField = node->GetComponent<InputField>();
    }
    if (GameObject* node = GetViewObj("IMG_Panel/TEXT_CoinInputField")) {
        coinInputField = node->GetComponent<InputField>();
    }
    if (InputField* field = levelInputField.Get()) {
        field->onEndEdit.AddListener([this](const std::string& text) { HandleOnLevelEditEnd(text); });
    }
    if (InputField* field = coinInputField.Get()) {
        field->onEndEdit.AddListener([this](const std::string& text) { HandleOnCoinEditEnd(text); });
    }
}

void UICtrl_LevelSet::RegistButtonClickAction() {
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_Exit"), [this] {
        // Must come before the callback, because the controller's exit handler reads LevelNum and
        // CoinNum at once.
        EndEdits();
        // Calling an empty std::function throws, so a button without an action does nothing.
        if (OnExitButtonClicked) {
            OnExitButtonClicked();
        }
    });
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_AdDebug"), [this] {
        if (OnAdDebugButtonClicked) {
            OnAdDebugButtonClicked();
        }
    });
}

void UICtrl_LevelSet::SetLevelNum(int value) {
    levelNum = value;
    if (InputField* field = levelInputField.Get()) {
        field->SetText(std::to_string(value));
    }
}

void UICtrl_LevelSet::SetCoinNum(int value) {
    coinNum = value;
    if (InputField* field = coinInputField.Get()) {
        field->SetText(std::to_string(value));
    }
}

bool UICtrl_LevelSet::TryParseNumber(const std::string& text, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, parsed);
    // from_chars stops at the first character it cannot use, so "12a" parses 12 but fails the end
    // test. A number too large for int sets the error code, and a leading space or plus sign is
    // refused.
    if (text.empty() || problem != std::errc() || stop != end) {
        return false;
    }
    // Written only on success, which is what lets the edit handlers pass levelNum and coinNum
    // directly and keep the old number on bad input.
    value = parsed;
    return true;
}

void UICtrl_LevelSet::HandleOnLevelEditEnd(const std::string& text) {
    if (!TryParseNumber(text, levelNum)) {
        if (InputField* field = levelInputField.Get()) {
            field->SetText(ERROR_TEXT);
        }
    }
}

void UICtrl_LevelSet::HandleOnCoinEditEnd(const std::string& text) {
    if (!TryParseNumber(text, coinNum)) {
        if (InputField* field = coinInputField.Get()) {
            field->SetText(ERROR_TEXT);
        }
    }
}

void UICtrl_LevelSet::EndEdits() {
    for (InputField* field : {levelInputField.Get(), coinInputField.Get()}) {
        if (field != nullptr) {
            field->DeactivateInputField();
        }
    }
}
