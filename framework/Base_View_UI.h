// Base of the views of panels and popups: wires buttons and tappable images to listeners
// (as a rule, listeners only send a bus message) and shows localized texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Base_View_GameElement.h"
#include "framework/LocalizationData.h"

class Base_View_UI : public Base_View_GameElement {
public:
    // Adds to the button's click event when the object has a button; otherwise nothing.
    static void AddButtonClickListener(GameObject* object, std::function<void()> listener);
    // Adds a pointer-click entry to the object's event trigger, attaching one if absent.
    static void AddObjectClickListener(GameObject* object, std::function<void()> listener);

    // Shows the localized text of `type` in the current language, filled with `args`; leaves the
    // text as it is when the element is absent or the language has no such text. The element
    // keeps the font it was built with.
    static void SetTextLocalizationContent(Text* text, LocalizationData::ContentType type,
                                           const std::vector<std::string>& args = {});

    virtual void RegistButtonClickAction() {}

protected:
    void Awake() override {
        Base_View_GameElement::Awake();
        RegistButtonClickAction();
    }
};
