// Which view and controller build each screen.
#include "screens/ScreenCatalog.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/TemplateComponents.h"
#include "framework/UIMgr.h"
#include "game/ShareMgr.h"
#include "screens/banner/Controller_MiddleBannerReminder.h"
#include "screens/debug/Controller_LevelSet.h"
#include "screens/guide/Controller_GuidePlayPanel.h"
#include "screens/levelwin/Controller_LevelWinPanel_Large.h"
#include "screens/loading/Controller_LoadingPanel.h"
#include "screens/main/Controller_MainPanelNew.h"
#include "screens/main/MaskedBarImage.h"
#include "screens/play/Controller_MainPlayPanel.h"
#include "screens/rate/Controller_RatePanel.h"
#include "screens/rate/Controller_RateThanksPanel.h"
#include "screens/setting/Controller_SettingPanel.h"
#include "screens/setting/UICtrl_SettingPanel.h"
#include "screens/splash/Controller_SplashPanel.h"
#include "screens/theme/Controller_ThemeGetPanel.h"
#include "screens/theme/Controller_ThemePanel.h"
#include "screens/trophy/Controller_TrophyGetPanel.h"
#include "screens/trophy/Controller_TrophyRoomPanel.h"
#include "screens/widgets/CoinClaimAnim.h"

// Ties each UIType used below to a view class and a controller class, so that code elsewhere can
// ask UIMgr for a screen by its type alone. It then fills the trophy room's share hook, which lets
// that controller pass on its text without naming ShareMgr. Last come two component factories,
// stored under string names, which add a component to a given object and fill it from JSON fields.
// The order of the lines does not matter, but a type has to be registered before a screen of that
// type is created.
void ScreenCatalog::Register() {
    using UIType = Model_UI::UIType;
    // The view comes first and the controller second, and both belong to the one type passed as
    // the argument. A new screen needs its own line here with a type no other line uses.
    UIMgr::RegisterScreen<UICtrl_SplashPanel, Controller_SplashPanel>(UIType::PANEL_SPLASH);
    UIMgr::RegisterScreen<UICtrl_LoadingPanel, Controller_LoadingPanel>(UIType::PANEL_LOADING);
    UIMgr::RegisterScreen<UICtrl_GuidePlayPanel, Controller_GuidePlayPanel>(UIType::PANEL_GUIDE_PLAY);
    UIMgr::RegisterScreen<UICtrl_MainPlayPanel, Controller_MainPlayPanel>(UIType::PANEL_MAIN_PLAY);
    UIMgr::RegisterScreen<UICtrl_LevelWinPanel_Large, Controller_LevelWinPanel_Large>(
        UIType::POPUP_LEVEL_WIN_LARGE);
    UIMgr::RegisterScreen<UICtrl_SettingPanel, Controller_SettingPanel>(UIType::POPUP_SETTING);
    UIMgr::RegisterScreen<UICtrl_RatePanel, Controller_RatePanel>(UIType::POPUP_RATE);
    UIMgr::RegisterScreen<UICtrl_RateThanksPanel, Controller_RateThanksPanel>(UIType::POPUP_RATE_FINISHED);
    UIMgr::RegisterScreen<UICtrl_MiddleBannerReminder, Controller_MiddleBannerReminder>(
        UIType::REMINDER_MIDDLE_BANNER);
    // Controller_LevelSet::OpenLevelSetPanel creates its popup through this same type, so the two
    // have to change together.
    UIMgr::RegisterScreen<UICtrl_LevelSet, Controller_LevelSet>(UIType::DEBUG_LEVEL_SET);
    UIMgr::RegisterScreen<UICtrl_MainPanelNew, Controller_MainPanelNew>(UIType::PANEL_MAIN);
    UIMgr::RegisterScreen<UICtrl_TrophyRoomPanel, Controller_TrophyRoomPanel>(UIType::PANEL_TROPHY_ROOM);
    UIMgr::RegisterScreen<UICtrl_TrophyGetPanel, Controller_TrophyGetPanel>(UIType::POPUP_TROPHY_GET);
    UIMgr::RegisterScreen<UICtrl_ThemePanel, Controller_ThemePanel>(UIType::PANEL_THEME);
    UIMgr::RegisterScreen<UICtrl_ThemeGetPanel, Controller_ThemeGetPanel>(UIType::POPUP_THEME_GET);
    // The trophy room shares its count through the game's share sheet.
    Controller_TrophyRoomPanel::ShareGameHook() = [](const std::string& text) { ShareMgr::ShareGame(text); };

    // The string is the key by which a template finds the factory, so renaming it here means
    // renaming it in the templates too. The lambda captures nothing and can therefore outlive this
    // call.
    ComponentRegistry::Register("CoinClaimAnim", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        auto* anim = object.AddComponent<CoinClaimAnim>();
        // The component's own flyTime is handed in as the fallback, which keeps the default in the
        // class. Times are kept from going below zero: a field of -0.5 becomes 0, while 0.4 stays
        // 0.4.
        anim->flyTime = std::max(0.0f, TemplateComponents::FloatField(fields, "flyTime", anim->flyTime));
        anim->stagger = std::max(0.0f, TemplateComponents::FloatField(fields, "stagger", anim->stagger));
        return anim;
    });
    // Image fields and its left and right border (the bar's round ends).
    ComponentRegistry::Register(
        "MaskedBarImage", [](GameObject& object, const nlohmann::json& fields) -> Component* {
            auto* bar = object.AddComponent<MaskedBarImage>();
            TemplateComponents::ReadTintAndSprite(*bar, fields);
            // Without the field the border is 0, and a negative width is raised to 0 as well.
            const float left = std::max(0.0f, TemplateComponents::FloatField(fields, "borderLeft", 0));
            const float right = std::max(0.0f, TemplateComponents::FloatField(fields, "borderRight", 0));
            // Only the sides get a border; the two zeros leave top and bottom without one.
            bar->SetBorder({left, 0, right, 0});
            return bar;
        });
}
