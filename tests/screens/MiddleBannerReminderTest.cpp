// The reminder banner: which event shows which text, the 1.3 s show and its messages, a replay
// that keeps the banner up and restarts its timing, and taps passing through it.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/Model_Message.h"
#include "screens/banner/Controller_MiddleBannerReminder.h"
#include "tests/screens/PopupFixture.h"

namespace {

using Msg = Model_Message;

// Reads the banner through the screen registry each time, since it doesn't exist before the first
// event and may be hidden later.
class MiddleBannerReminderTest : public PopupTest {
protected:
    UICtrl_MiddleBannerReminder* View() const {
        GameObject* banner = Screen(UIType::REMINDER_MIDDLE_BANNER);
        return banner != nullptr ? banner->GetComponent<UICtrl_MiddleBannerReminder>() : nullptr;
    }
    // Needs a banner that has been shown once: View returns null before that, and neither this nor
    // TextShown checks for it.
    float Alpha() const { return View()->BannerImage()->GetColor().a; }
    std::string TextShown() const { return View()->BannerText()->GetText(); }
};

TEST_F(MiddleBannerReminderTest, EachEventShowsItsText) {
    struct Case {
        const std::string& message;
        ContentType text;
    };
    const Case cases[] = {
        {Msg::Web::ON_ADS_NOT_READY, ContentType::TIP_ADS_NOT_READY},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED, ContentType::TIP_CHALLENGE_MODE_DISABLE_THEME},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED, ContentType::TIP_CHALLENGE_MODE_DISABLE_THEME},
        // A second event while the banner is up changes its text.
        {Msg::Web::ON_ADS_NOT_READY, ContentType::TIP_ADS_NOT_READY},
    };
    for (const Case& c : cases) {
        MsgMgr::Instance()->Send(c.message);
        // 0.2 s is far less than a full show, so each following event arrives while the banner is
        // still up and has to replace its text.
        engine.StepSeconds(0.2);
        ASSERT_TRUE(Shown(UIType::REMINDER_MIDDLE_BANNER)) << c.message;
        EXPECT_EQ(TextShown(), Localized(c.text)) << c.message;
    }
}

TEST_F(MiddleBannerReminderTest, OneShowFadesInStaysFadesOutAndTheFlowHidesIt) {
    // These are references to running counts, so each later read sees the messages sent since.
    // They are taken before the first event so that nothing is missed.
    const int& starts = Count(Msg::UI::ON_ANIM_REMINDER_SHOW_START);
    const int& ends = Count(Msg::UI::ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED);
    MsgMgr::Instance()->Send(Msg::Web::ON_ADS_NOT_READY);
    EXPECT_EQ(starts, 1);
    // The expected values fit a fade of 0.3 s at both ends: half visible at 0.15 s, full by 0.35
    // s, half again at 1.15 s and gone at 1.3 s. The tolerance of 0.06 allows for where the frames
    // fall.
    engine.StepSeconds(0.15);
    EXPECT_NEAR(Alpha(), 0.5f, 0.06f);
    engine.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(View()->BannerText()->GetColor().a, 1.0f);
    engine.StepSeconds(0.8);  // 1.15 s in: fading out
    EXPECT_NEAR(Alpha(), 0.5f, 0.06f);
    EXPECT_TRUE(Shown(UIType::REMINDER_MIDDLE_BANNER));
    EXPECT_EQ(ends, 0);
    engine.StepSeconds(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Shown(UIType::REMINDER_MIDDLE_BANNER));
    EXPECT_EQ(View()->BannerImage()->GetColor(), Color(1, 1, 1, 0)) << "hidden, it is transparent white";
    EXPECT_EQ(View()->BannerText()->GetColor(), Color(1, 1, 1, 0));
}

TEST_F(MiddleBannerReminderTest, ASecondEventKeepsTheBannerUpAndRestartsItsTiming) {
    const int& starts = Count(Msg::UI::ON_ANIM_REMINDER_SHOW_START);
    const int& ends = Count(Msg::UI::ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED);
    MsgMgr::Instance()->Send(Msg::Web::ON_ADS_NOT_READY);
    // At 0.9 s the first show is still at full strength, just before its fade would begin, so the
    // replay has no dimmed banner to start from.
    engine.StepSeconds(0.9);
    MsgMgr::Instance()->Send(Msg::Web::ON_ADS_NOT_READY);
    EXPECT_EQ(starts, 2) << "one show, and one sound, for each event";
    const double replayed = Time::time();
    // This is 1.5 s after the first event, beyond the end of a single show. A full alpha and no
    // end message prove that the old timing was dropped.
    engine.StepSeconds(0.6);  // the first show would have faded by now
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "it never dims on a replay";
    EXPECT_EQ(ends, 0);
    // Steps frame by frame to catch the moment of the end. The limit of 3 s turns a missing end
    // message into a failed check instead of an endless loop.
    while (ends == 0 && Time::time() - replayed < 3) {
        engine.Step();
    }
    EXPECT_NEAR(Time::time() - replayed, 1.3, 0.02);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Shown(UIType::REMINDER_MIDDLE_BANNER));
}

TEST_F(MiddleBannerReminderTest, TapsPassThroughTheBanner) {
    MsgMgr::Instance()->Send(Msg::Web::ON_ADS_NOT_READY);
    engine.StepSeconds(0.5);
    const GameObject* banner = View()->BannerImage()->GetGameObject();
    const GameObject* hit =
        engine.Events().RaycastAt(EventSystem::ScreenCenterOf(*banner, engine.Width(), engine.Height()));
    // The hit may be a child deep inside a screen, so its parents are walked up to the root and
    // compared with the banner. If nothing was hit, the loop doesn't run and the test passes.
    for (const GameObject* node = hit; node != nullptr; node = node->GetParent()) {
        EXPECT_NE(node, Screen(UIType::REMINDER_MIDDLE_BANNER)) << "the tap landed on " << hit->GetName();
    }
}

}  // namespace
