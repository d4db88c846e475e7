// The screen table.
#include "framework/Model_UI.h"

// Maps screen types to their object names and template keys. GetUIInfo searches the table that
// uiInfoDict builds on its first call and keeps for the rest of the run.
const std::map<Model_UI::UIType, Model_UI::UIInfo>& Model_UI::uiInfoDict() {
    // A function-local static, so it is built at first use, not in the unspecified order of static
    // initialisation across source files.
    static const std::map<UIType, UIInfo> table = {
        {UIType::PANEL_SPLASH, UIInfo("PanelSplash")},
        {UIType::PANEL_LOADING, UIInfo("PanelLoading 1")},
        {UIType::PANEL_GUIDE_PLAY, UIInfo("PanelGuidePlay")},
        {UIType::PANEL_MAIN, UIInfo("PanelMain 1")},
        {UIType::PANEL_MAIN_PLAY, UIInfo("PanelMainPlay 1")},
        {UIType::POPUP_LEVEL_WIN_LARGE, UIInfo("PopupLevelWinLarge")},
        {UIType::POPUP_SETTING, UIInfo("PopupSetting")},
        {UIType::POPUP_RATE, UIInfo("PopupRate")},
        {UIType::POPUP_RATE_FINISHED, UIInfo("PopupRateFinished")},
        {UIType::PANEL_THEME, UIInfo("PanelTheme")},
        {UIType::POPUP_THEME_GET, UIInfo("PopupThemeGet")},
        {UIType::PANEL_TROPHY_ROOM, UIInfo("PanelTrophyRoom")},
        {UIType::POPUP_TROPHY_GET, UIInfo("PopupTrophyGet")},
        {UIType::DEBUG_LEVEL_SET, UIInfo("DEBUG_PopupLevelSet")},
        {UIType::REMINDER_MIDDLE_BANNER, UIInfo("ReminderMiddleBanner")},
    };
    return table;
}

std::optional<Model_UI::UIInfo> Model_UI::GetUIInfo(UIType uiType) {
    const auto& table = uiInfoDict();
    const auto it = table.find(uiType);
    // NULL_ is the one listed type without an entry and ends up here.
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}
