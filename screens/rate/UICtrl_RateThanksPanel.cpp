// The thank-you popup's texts and its one button.
#include "screens/rate/UICtrl_RateThanksPanel.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

// Sets the thank-you popup's three texts when it first starts and sends a message when its exit
// button is tapped. It keeps no state and does not close itself.
void UICtrl_RateThanksPanel::Start() {
    using Type = LocalizationData::ContentType;
    const std::pair<const char*, Type> texts[] = {
        {"IMG_Panel/IMG_Head/TEXT_Title", Type::TITLE_RATE_THANKS},
        {"IMG_Panel/TEXT_Tip", Type::TIP_RATE_THANKS},
        {"IMG_Panel/BUT_Exit/TEXT_Name", Type::BTN_RATE_THANKS},
    };
    for (const auto& [path, type] : texts) {
        // A text whose node is not in the layout is skipped, and the others are still set.
        if (GameObject* node = GetViewObj(path)) {
            SetTextLocalizationContent(node->GetComponent<Text>(), type);
        }
    }
}

void UICtrl_RateThanksPanel::RegistButtonClickAction() {
    AddButtonClickListener(GetViewObj("IMG_Panel/BUT_Exit"), [] {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_RATE_THANKS_EXIT_CLICKED);
    });
}
