// The local house ads end to end: the game's managers with the ad manager in its start-up slot,
// on the local service with the game's card. The card lies above every screen and takes their
// taps; its countdown earns the reward (the caller's action runs), continue or close takes it
// away and gives its sample tubes back to the pool; closed early, nothing is earned.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "framework/Model_UI.h"
#include "framework/ObjectPoolMgr.h"
#include "game/GameLaunch.h"
#include "platform/ads/LocalAdMediationService.h"
#include "puzzle/Model_Container.h"
#include "services/Controller_HouseAd.h"
#include "services/HouseAdPresenter.h"
#include "services/ServicesCatalog.h"
#include "tests/services/AdFixture.h"

namespace {

class HouseAdCardTest : public AdTest {
protected:
    void SetUp() override {
        LocalAdMediationService::Options options;
        options.loadSeconds = 0.5f;
        options.countdownSeconds = 5;
        options.presenter = std::make_shared<HouseAdPresenter>();
        local = std::make_shared<LocalAdMediationService>(options);
        AdMediationService::SetDefaultInstance(local);
        engine = std::make_unique<Engine>(HeadlessSettings());
        ServicesCatalog::Register();
        GameObject::Create("GameLaunch")->AddComponent<GameLaunch>();
        GameLaunch::StartWithShortcut([] {});
        MsgMgr::Instance()->Register(Model_Message::Web::ON_ADS_STATE_CHANGED, &OnState);
        states.clear();
        WaitUntilLoaded();
    }

    void WaitUntilLoaded() {
        for (int frame = 0; frame < 600 && !Ads()->IsAdLoaded(AdType::REWARDED); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(Ads()->IsAdLoaded(AdType::REWARDED));
    }
    Controller_HouseAd* Card() const { return HouseAdPresenter::ShownCard(); }
    void Tap(const std::string& path) {
        Controller_HouseAd* card = Card();
        ASSERT_NE(card, nullptr);
        GameObject* node = card->GetGameObject()->FindChild(path);
        ASSERT_NE(node, nullptr) << path;
        engine->Events().Click(EventSystem::ScreenCenterOf(*node, engine->Width(), engine->Height()));
        Frames(1);
    }
    static int Count(Model_Ad::AdEvent event) {
        return static_cast<int>(std::count(states.begin(), states.end(), event));
    }

    static inline std::vector<Model_Ad::AdEvent> states;
    std::shared_ptr<LocalAdMediationService> local;

private:
    static void OnState(const Model_Ad::AdEventInfo& info) { states.push_back(info.AdEvent); }
};

TEST_F(HouseAdCardTest, WatchedToTheEndTheCardEarnsTheRewardAndContinueTakesItAway) {
    int finished = 0;
    Show("Remind", finished);
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    // A fresh player owns no theme but the first, so a theme card offers one to unlock.
    const char* titles[] = {"New Theme!", "Trophy Room", "Challenge"};
    EXPECT_EQ(Card()->ViewCtrl()->TitleText(), titles[static_cast<int>(Card()->Feature())]);
    EXPECT_EQ(Card()->ViewCtrl()->CountText(), "5");
    EXPECT_EQ(Count(Model_Ad::AdEvent::SHOW), 1);

    engine->StepSeconds(2.5);
    EXPECT_EQ(Card()->ViewCtrl()->CountText(), "3");
    EXPECT_FALSE(Card()->ViewCtrl()->IsContinueShown());
    EXPECT_EQ(finished, 0);
    engine->StepSeconds(2.6);
    EXPECT_EQ(finished, 1) << "earned at the end of the countdown, with the card still up";
    EXPECT_EQ(Count(Model_Ad::AdEvent::EARN), 1);
    EXPECT_TRUE(Card()->ViewCtrl()->IsContinueShown());

    Tap("IMG_Panel/BUT_Continue");
    Frames(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(Count(Model_Ad::AdEvent::CLOSED), 1);
    EXPECT_EQ(ObjectPoolMgr::Instance()->IdleCount(Model_Container::NAME), 3u) << "the sample tubes are back";
    EXPECT_EQ(finished, 1);
}

TEST_F(HouseAdCardTest, ClosedBeforeTheEndTheCardEarnsNothingAndTheUnitLoadsAgain) {
    int finished = 0;
    Show("Add", finished);
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    const int feature = static_cast<int>(Card()->Feature());
    engine->StepSeconds(2);
    Tap("IMG_Panel/BUT_Feature");
    Tap("BUT_Close");
    EXPECT_EQ(Card(), nullptr);
    engine->StepSeconds(10);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Count(Model_Ad::AdEvent::CLICK), 1);
    EXPECT_EQ(Count(Model_Ad::AdEvent::EARN), 0);
    EXPECT_EQ(Count(Model_Ad::AdEvent::CLOSED), 1);
    EXPECT_EQ(Count(Model_Ad::AdEvent::LOAD), 3) << "both first loads, then the closed unit's reload";

    // The next card shows the next feature, and its reward pays the new task only.
    int next = 0;
    Show("Add", next);
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(static_cast<int>(Card()->Feature()), (feature + 1) % Model_HouseAd::FEATURE_COUNT);
    engine->StepSeconds(5.2);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(HouseAdCardTest, TheCardLiesAboveEveryScreenAndTakesTheirTaps) {
    // A full-screen red screen at the highest screen order there is.
    GameObject* screen = GameObject::Create("TopScreen");
    Canvas* canvas = screen->AddComponent<Canvas>();
    canvas->SetSortingLayerName(Model_UI::SORTING_LAYER_NAME);
    canvas->SetSortingOrder(Model_UI::Order(Model_UI::SortingOrder::REMINDER));
    screen->AddComponent<CanvasScaler>();
    screen->Transform().SetAnchors({0, 0}, {1, 1});
    screen->AddComponent<Image>()->SetColor(Color::FromHex(0xFF0000));
    const Vector2 corner{10, static_cast<float>(engine->Height() - 10)};
    ASSERT_EQ(engine->Events().RaycastAt(corner), screen);
    EXPECT_GT(ReadPixel(*engine, 10, engine->Height() - 10).r, 200);

    int finished = 0;
    Show("Back", finished);
    Frames(1);
    ASSERT_NE(Card(), nullptr);
    GameObject* hit = engine->Events().RaycastAt(corner);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetName(), "IMG_Backdrop");
    EXPECT_LT(ReadPixel(*engine, 10, engine->Height() - 10).r, 120) << "the card's night sky, not the red";
}

}  // namespace
