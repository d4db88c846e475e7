// The theme-get popup's texts and button.
#include "screens/theme/UICtrl_ThemeGetPanel.h"

#include "engine/core/GameObject.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

// Fills in the popup's three texts, turns the continue button into a message, and tells where the
// bought theme's card belongs. The place is read from a marker node in the layout, so moving that
// node moves the card without a code change.
void UICtrl_ThemeGetPanel::Start() {
    using Type = LocalizationData::ContentType;
    const auto textAt = [this](const char* path) {
        GameObject* node = GetViewObj(path);
        return node != nullptr ? node->GetComponent<Text>() : nullptr;
    };
    SetTextLocalizationContent(textAt("IMG_Panel/IMG_Banner/TEXT_Title"), Type::TITLE_THEME_UNLOCK);
    SetTextLocalizationContent(textAt("IMG_Panel/TEXT_Explain"), Type::TIP_THEME_UNLOCK_FINISH);
    SetTextLocalizationContent(textAt("IMG_Panel/BUT_Continue/TEXT_Name"), Type::BTN_THEME_UNLOCK_FINISH);
}

void UICtrl_ThemeGetPanel::RegistButtonClickAction() {
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_Continue"),
                           [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_THEME_GET_CONTINUE_CLICKED); });
}

Vector3 UICtrl_ThemeGetPanel::GetShowLocalPosition() const {
    // The position is local to the marker's own parent, IMG_Panel. Without the marker the card
    // goes to the parent's origin.
    const GameObject* show = GetViewObj("IMG_Panel/IMG_Show");
    return show != nullptr ? show->Transform().LocalPosition() : Vector3{0, 0, 0};
}
