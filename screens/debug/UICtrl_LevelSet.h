// The debug level-and-coin setter's view: a field for the level and one for the coins. When the
// edit of a field ends, a whole number is kept as the field's value and anything else shows
// "ERR" and keeps the value it had. The exit and ad-debug buttons run the actions the controller
// gives them; exit first ends an edit still open, so what was typed counts.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "framework/Base_View_UI_Popup.h"

class UICtrl_LevelSet : public Base_View_UI_Popup {
public:
    static inline const std::string ERROR_TEXT = "ERR";

    std::function<void()> OnExitButtonClicked;
    std::function<void()> OnAdDebugButtonClicked;

    void RegistButtonClickAction() override;

    // The accepted values; setting one also shows it in its field.
    int LevelNum() const { return levelNum; }
    void SetLevelNum(int value);
    int CoinNum() const { return coinNum; }
    void SetCoinNum(int value);

    InputField* LevelInputField() const { return levelInputField.Get(); }
    InputField* CoinInputField() const { return coinInputField.Get(); }

    // A whole decimal number that fits an int, with an optional leading minus; nothing else.
    static bool TryParseNumber(const std::string& text, int& value);

protected:
    void Awake() override;

private:
    void HandleOnLevelEditEnd(const std::string& text);
    void HandleOnCoinEditEnd(const std::string& text);
    void EndEdits();

    Ref<InputField> levelInputField;
    Ref<InputField> coinInputField;
    int levelNum = 0;
    int coinNum = 0;
};
