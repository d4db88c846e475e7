// The loading view's parts.
#include "screens/loading/UICtrl_LoadingPanel.h"

#include "engine/ui/Text.h"

// Looks up the bar's node by name in Awake, and in Start gives the tip its localized text if that
// node exists.
void UICtrl_LoadingPanel::Awake() {
    Base_View_UI::Awake();
    lineProgressBarTrans = GetViewObj("LineProgressBar");
}

void UICtrl_LoadingPanel::Start() {
    if (GameObject* tip = GetViewObj("LineProgressBar/TEXT_Loading")) {
        SetTextLocalizationContent(tip->GetComponent<Text>(), LocalizationData::ContentType::TIP_LOAD);
    }
}
