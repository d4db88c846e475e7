// The settings popup: the switches and their pictures, close, home, theme on a normal and on a
// top-layers-only level, sharing, and the title taps that open the debug setter only when the
// remote configuration allows it.
#include <gtest/gtest.h>

#include <functional>

#include "framework/Model_Message.h"
#include "game/DataMgr.h"
#include "game/Game.h"
#include "game/ShareMgr.h"
#include "platform/DeploymentSettings.h"
#include "puzzle/ColorMarks.h"
#include "screens/banner/Controller_MiddleBannerReminder.h"
#include "screens/setting/Controller_SettingPanel.h"
#include "screens/setting/Model_SettingPanel.h"
#include "tests/screens/PopupFixture.h"

namespace {

using Msg = Model_Message;

// Works the settings popup through taps on its nodes and through the messages its buttons send.
// Effects are read where they land: stored switches in DataMgr, icon sprites against the model's
// picture tables, message counters, the fake share sheet, and the popups that open or close. Most
// tests begin with Open(), which also runs the first frames; remote values have to be set after
// that. The link below is the one expected in shared texts as long as the user folder holds no
// settings of its own.
const std::string STORE_LINK = "https://play.google.com/store/apps/details?id=com.tidewell.pourlume";

class SettingPanelTest : public PopupTest {
protected:
    void Open() {
        Game::Instance()->PopUpSettingPanel();
        engine.StepSeconds(0.6);  // past the opening
    }
    // Returns null if the popup was never made. A closed popup is still found, because closing
    // hides the object and keeps it.
    Controller_SettingPanel* Controller() const {
        GameObject* popup = Screen(UIType::POPUP_SETTING);
        return popup != nullptr ? popup->GetComponent<Controller_SettingPanel>() : nullptr;
    }
    // The cached remote values as this run reads them; set once the first frames have run, since
    // the start-up hands the cache its values then.
    static void AllowCheatButton(bool allow) {
        // Call this after Open(). Set earlier, the value would be replaced when the start-up fills
        // the cache.
        DataMgr::Instance()->RemoteConfigDataCache().allow_cheat_button = allow;
    }
    // The taps come back to back with no frame stepped between them, so the count must not depend
    // on time passing.
    void TapTitle(int times) {
        for (int i = 0; i < times; ++i) {
            Tap("PopupSetting/IMG_Panel/IMG_Head");
        }
    }
};

TEST_F(SettingPanelTest, EachSwitchFlipsItsStoredValueAndItsPictureFollows) {
    // A row holds functions instead of values, so the stored switch and the icon are read afresh
    // at each check, before and after the taps.
    struct Switch {
        const char* button;
        std::function<bool()> disabled;
        std::function<Image*(UICtrl_SettingPanel&)> icon;
        // The lambdas that fill this field spell out their reference return type. With a deduced
        // type they would return a copy, and the reference handed on by std::function would
        // dangle.
        std::function<const Model_SettingPanel::IconSpriteDict&()> pictures;
    };
    const Switch switches[] = {
        {"PopupSetting/IMG_Panel/BUT_Sound", [] { return DataMgr::Instance()->AudioDisable(); },
         [](UICtrl_SettingPanel& view) { return view.SoundIconImage(); },
         []() -> const Model_SettingPanel::IconSpriteDict& {
             return Model_SettingPanel::Instance()->SoundIconSpriteDict();
         }},
        {"PopupSetting/IMG_Panel/BUT_Vibration", [] { return DataMgr::Instance()->ShakeDisable(); },
         [](UICtrl_SettingPanel& view) { return view.ShakeIconImage(); },
         []() -> const Model_SettingPanel::IconSpriteDict& {
             return Model_SettingPanel::Instance()->VibrationIconSpriteDict();
         }},
    };
    Open();
    UICtrl_SettingPanel& view = *Controller()->ViewCtrl();
    for (const Switch& s : switches) {
        ASSERT_NE(s.icon(view), nullptr) << s.button;
        // The stored flag says "disabled" while the pictures are keyed by "on", so the two run
        // opposite: disabled false goes with at(true), and after one tap disabled true goes with
        // at(false).
        EXPECT_FALSE(s.disabled()) << s.button;
        EXPECT_EQ(s.icon(view)->GetSprite(), s.pictures().at(true)) << s.button;
        Tap(s.button);
        EXPECT_TRUE(s.disabled()) << s.button;
        EXPECT_EQ(s.icon(view)->GetSprite(), s.pictures().at(false)) << s.button;
        Tap(s.button);
        EXPECT_FALSE(s.disabled()) << s.button;
        EXPECT_EQ(s.icon(view)->GetSprite(), s.pictures().at(true)) << s.button;
    }
    // Each switch moved only its own value: both are back on.
    EXPECT_FALSE(DataMgr::Instance()->AudioDisable());
    EXPECT_FALSE(DataMgr::Instance()->ShakeDisable());
}

TEST_F(SettingPanelTest, TheHelpingSwitchesStartOffAndEachTurnsOnlyItselfOnAndOff) {
    struct Switch {
        const char* button;
        // These two settings are stored as "on", so the flag and the picture key agree here,
        // unlike the sound and vibration switches.
        std::function<bool()> on;
        std::function<Image*(UICtrl_SettingPanel&)> icon;
        std::function<const Model_SettingPanel::IconSpriteDict&()> pictures;
    };
    const Switch switches[] = {
        {"PopupSetting/IMG_Panel/BUT_ColorMark", [] { return DataMgr::Instance()->ColorMarksEnabled(); },
         [](UICtrl_SettingPanel& view) { return view.ColorMarkIconImage(); },
         []() -> const Model_SettingPanel::IconSpriteDict& {
             return Model_SettingPanel::Instance()->ColorMarkIconSpriteDict();
         }},
        {"PopupSetting/IMG_Panel/BUT_DeadEndWarning", [] { return DataMgr::Instance()->DeadEndWarningEnabled(); },
         [](UICtrl_SettingPanel& view) { return view.DeadEndWarningIconImage(); },
         []() -> const Model_SettingPanel::IconSpriteDict& {
             return Model_SettingPanel::Instance()->DeadEndWarningIconSpriteDict();
         }},
    };
    Open();
    UICtrl_SettingPanel& view = *Controller()->ViewCtrl();
    for (const Switch& s : switches) {
        ASSERT_NE(s.icon(view), nullptr) << s.button;
        ASSERT_NE(s.pictures().at(true), nullptr) << s.button;
        // If both pictures were the same sprite, the icon checks below would pass even when the
        // icon never changed.
        ASSERT_NE(s.pictures().at(false), s.pictures().at(true)) << s.button;
        EXPECT_FALSE(s.on()) << s.button;
        EXPECT_EQ(s.icon(view)->GetSprite(), s.pictures().at(false)) << s.button;
        Tap(s.button);
        EXPECT_TRUE(s.on()) << s.button;
        EXPECT_EQ(s.icon(view)->GetSprite(), s.pictures().at(true)) << s.button;
        // Rows are told apart by address. The others are expected off because each row switches
        // itself off again before the loop moves on.
        for (const Switch& other : switches) {
            if (&other != &s) {
                EXPECT_FALSE(other.on()) << s.button << " moved " << other.button;
            }
        }
        // What the puzzle shows must follow the stored value at once. It is true while the colour
        // mark row is on and false while the dead-end row is on.
        EXPECT_EQ(ColorMarks::Shown(), DataMgr::Instance()->ColorMarksEnabled()) << s.button;
        Tap(s.button);
        EXPECT_FALSE(s.on()) << s.button;
        EXPECT_EQ(s.icon(view)->GetSprite(), s.pictures().at(false)) << s.button;
    }
    EXPECT_FALSE(ColorMarks::Shown());
    // The helping switches must leave sound and vibration as they were.
    EXPECT_FALSE(DataMgr::Instance()->AudioDisable());
    EXPECT_FALSE(DataMgr::Instance()->ShakeDisable());
}

TEST_F(SettingPanelTest, ThePicturesShowTheStoredSwitchesWhenThePopupFirstStarts) {
    // Stored before the popup exists, so the picture can only be right if the popup reads the
    // value as it starts. Vibration is left alone and must still show its "on" picture.
    DataMgr::Instance()->SetAudioDisable(true);
    Open();
    UICtrl_SettingPanel& view = *Controller()->ViewCtrl();
    EXPECT_EQ(view.SoundIconImage()->GetSprite(),
              Model_SettingPanel::Instance()->SoundIconSpriteDict().at(false));
    EXPECT_EQ(view.ShakeIconImage()->GetSprite(),
              Model_SettingPanel::Instance()->VibrationIconSpriteDict().at(true));
}

TEST_F(SettingPanelTest, AHiddenPopupNoLongerAnswersItsButtonsMessages) {
    const int& closes = Count(Msg::UI::ON_BTN_SETTING_EXIT_CLICKED);
    Open();
    Tap("PopupSetting/IMG_Panel/BUT_Exit");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Shown(UIType::POPUP_SETTING));
    // Sent directly, since a hidden button cannot be tapped. Had the popup kept listening, the
    // sound would now be disabled.
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_SOUND_SWITCH_CLICKED);
    EXPECT_FALSE(DataMgr::Instance()->AudioDisable());

    Open();
    EXPECT_TRUE(Shown(UIType::POPUP_SETTING));
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_SOUND_SWITCH_CLICKED);
    // The switch is a toggle, so this also catches a double registration: two handlers would flip
    // it to true and back to false.
    EXPECT_TRUE(DataMgr::Instance()->AudioDisable()) << "shown again, it listens again (once)";
}

TEST_F(SettingPanelTest, HomeSendsItsMessageAndTheFlowClosesThePopup) {
    const int& homes = Count(Msg::UI::ON_BTN_SETTING_BACK_HOME_CLICKED);
    Open();
    Tap("PopupSetting/IMG_Panel/BUT_Home");
    EXPECT_EQ(homes, 1);
    EXPECT_FALSE(Shown(UIType::POPUP_SETTING));
}

TEST_F(SettingPanelTest, ThemesOpenExceptOnALevelThatShowsOnlyTheTopLayers) {
    // Opening from the settings ends in one of two messages. Both are counted through the whole
    // test, so the numbers in the second half include the first.
    const int& opened = Count(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_SUCCESS);
    const int& refused = Count(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED);
    Open();
    Tap("PopupSetting/IMG_Panel/BUT_Theme");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(Shown(UIType::POPUP_SETTING)) << "the theme panel takes the settings' place";
    ASSERT_TRUE(Shown(UIType::PANEL_THEME));
    // Closes the theme panel so that the second half starts without it.
    Tap("PanelTheme/BUT_Back");
    EXPECT_FALSE(Shown(UIType::PANEL_THEME));

    // Sets the top-layers-only flag by hand instead of playing such a level.
    DataMgr::Instance()->SetIsContainerOnlyShowPeek(true);
    Open();
    Tap("PopupSetting/IMG_Panel/BUT_Theme");
    // `opened` stays at 1 from the first half while `refused` goes from 0 to 1, so the second tap
    // was refused and nothing else was sent.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(Shown(UIType::POPUP_SETTING));
    ASSERT_TRUE(Shown(UIType::REMINDER_MIDDLE_BANNER));
    const auto* banner =
        Screen(UIType::REMINDER_MIDDLE_BANNER)->GetComponent<Controller_MiddleBannerReminder>();
    EXPECT_EQ(banner->ViewCtrl()->BannerText()->GetText(),
              Localized(ContentType::TIP_CHALLENGE_MODE_DISABLE_THEME));
}

TEST_F(SettingPanelTest, ShareHandsTheSheetTheLocalizedTextsWithTheStoreLink) {
    const auto& sources = Record<std::string>(Msg::Game::ON_GAME_SHARED);
    Open();
    Tap("PopupSetting/IMG_Panel/BUT_Share");
    EXPECT_EQ(sources, std::vector<std::string>{"Setting"});
    // An assertion and not an expectation, because the lines below index the first share.
    ASSERT_EQ(share->Shares().size(), 1u);
    // The literals pin the English wording. The space before the line break is where a caller's
    // own line would go; sharing from the settings leaves that place empty.
    EXPECT_EQ(share->Shares()[0].subject, "Come and play Pourlume - Puzzle!");
    EXPECT_EQ(
        share->Shares()[0].text,
        "I’m hooked on Pourlume - Puzzle, a relaxing game of pouring and sorting colours! \nGet it here: " +
            STORE_LINK);
}

TEST_F(SettingPanelTest, TheShareTextCarriesTheCallersLineAndTheLinkOfTheSettingsInForce) {
    // The caller's line lands between the fixed sentence and the link line, after the space that
    // separates them.
    ShareMgr::ShareGame("My trophy collection keeps growing: 3 so far!");
    // The user folder's settings are read at each share.
    user.Write(DeploymentSettings::FILE_NAME, R"({"applicationId": "com.example.other"})");
    ShareMgr::ShareGame("");
    ASSERT_EQ(share->Shares().size(), 2u);
    EXPECT_EQ(share->Shares()[0].text,
              "I’m hooked on Pourlume - Puzzle, a relaxing game of pouring and sorting colours! My trophy "
              "collection keeps growing: 3 so far!\nGet it here: " +
                  STORE_LINK);
    EXPECT_NE(share->Shares()[1].text.find("details?id=com.example.other"), std::string::npos);
}

TEST_F(SettingPanelTest, TitleTapsOpenTheDebugSetterOnlyWhenTheRemoteConfigurationAllowsIt) {
    Open();
    AllowCheatButton(false);
    // Three times the needed number of taps, so a count that ran while the button is not allowed
    // would have opened the setter.
    TapTitle(3 * Controller_SettingPanel::CHEAT_PANEL_CLICK_COUNT);
    EXPECT_EQ(Controller()->ClickCount(), 0) << "taps are not even counted";
    EXPECT_FALSE(UIMgr::Instance()->GetUIExistState(UIType::DEBUG_LEVEL_SET));

    AllowCheatButton(true);
    // One tap short of the limit must not open anything; the single tap after it does.
    TapTitle(Controller_SettingPanel::CHEAT_PANEL_CLICK_COUNT - 1);
    EXPECT_FALSE(UIMgr::Instance()->GetUIExistState(UIType::DEBUG_LEVEL_SET));
    TapTitle(1);
    EXPECT_TRUE(Shown(UIType::DEBUG_LEVEL_SET));
    // Opening the setter starts the count again from 0.
    EXPECT_EQ(Controller()->ClickCount(), 0);
}

TEST_F(SettingPanelTest, TheTitleTapCountOutlivesClosingThePopup) {
    Open();
    AllowCheatButton(true);
    TapTitle(3);
    Tap("PopupSetting/IMG_Panel/BUT_Exit");
    Open();
    EXPECT_EQ(Controller()->ClickCount(), 3);
    // Three taps from the first showing and the rest from the second add up to the limit. This
    // needs CHEAT_PANEL_CLICK_COUNT to be greater than 3.
    TapTitle(Controller_SettingPanel::CHEAT_PANEL_CLICK_COUNT - 3);
    EXPECT_TRUE(Shown(UIType::DEBUG_LEVEL_SET));
}

}  // namespace
