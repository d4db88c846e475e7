// Canvas scaling, raycast order and pointer events: what a tap reaches and what it does not.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Checks how window size turns into canvas scale, and which node a tap or drag at a screen point
// ends up with. The fixture's screen is 540 x 960, half the reference size, so one pixel is two
// reference units throughout. Tests place squares in reference units, turn them into pixels with
// ScreenOf and hand those to the event system, either to ask what lies there or to play a whole
// click or drag and count the callbacks.
TEST(CanvasScaler, ScaleFromThePortraitReferenceOverWindowSizes) {
    struct Case {
        float width, height, expand, matchWidth;
    };
    // MATCH_WIDTH is width / 1080; EXPAND is the smaller of that and height / 1920. For 1920 x
    // 1080 the two ratios are 1.777778 and 0.5625, so EXPAND takes the height's.
    const Case cases[] = {
        {1080, 1920, 1.0f, 1.0f},     // the reference itself
        {540, 960, 0.5f, 0.5f},       // the desktop default
        {1080, 2400, 1.0f, 1.0f},     // a tall phone: expand limited by width
        {1440, 1920, 1.0f, 1.333333f}, // a tablet: expand limited by height
        {1920, 1080, 0.5625f, 1.777778f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleFor(CanvasScaler::ScaleMode::EXPAND, c.width, c.height), c.expand, 1e-5)
            << c.width << "x" << c.height;
        EXPECT_NEAR(CanvasScaler::ScaleFor(CanvasScaler::ScaleMode::MATCH_WIDTH, c.width, c.height), c.matchWidth, 1e-5)
            << c.width << "x" << c.height;
    }
}

class UiInput : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = GameObject::Create("CanvasExpand");
        canvas->AddComponent<Canvas>()->SetSortingLayerName("UI");
        canvas->AddComponent<CanvasScaler>();
        engine.Step();
    }
    // A square image of `size` reference units at `position`, optionally in its own sorting order.
    GameObject* Square(const char* name, Vector2 position, float size, GameObject* parent = nullptr) {
        GameObject* node = GameObject::Create(name, parent != nullptr ? parent : canvas);
        node->Transform().SetLocalPosition({position.x, position.y, 0});
        node->Transform().SetSizeDelta({size, size});
        node->AddComponent<Image>();
        return node;
    }
    Vector2 ScreenOf(const GameObject& node) { return EventSystem::ScreenCenterOf(node, 540, 960); }

    Engine engine{HeadlessSettings(540, 960)};
    GameObject* canvas = nullptr;
};

TEST_F(UiInput, StretchedRootCanvasCoversTheScreenInReferenceUnits) {
    GameObject* corner = Square("Corner", {0, 0}, 100);
    corner->Transform().SetAnchors({1, 1}, {1, 1});
    corner->Transform().SetPivot({1, 1});
    engine.Step();
    // The top-right corner of the reference area lands on the top-right pixel.
    const Vector2 center = ScreenOf(*corner);
    // The square is 100 units, or 50 pixels, wide and touches the top and right edges, so its
    // centre lies 25 pixels in from both. Screen y counts down from the top.
    EXPECT_NEAR(center.x, 540 - 25, 0.01);
    EXPECT_NEAR(center.y, 25, 0.01);
}

TEST_F(UiInput, HigherSortingOrderWinsOverHierarchyOrder) {
    GameObject* high = Square("High", {0, 0}, 200);
    auto* raised = high->AddComponent<Canvas>();
    raised->SetSortingLayerName("UI");
    raised->SetSortingOrder(9);
    GameObject* later = Square("Later", {0, 0}, 200);  // drawn after High in the hierarchy
    engine.Step();
    EXPECT_EQ(engine.Events().RaycastAt(ScreenOf(*later)), high);
    // Without the higher order the hierarchy decides again, and the later square wins. No step is
    // needed between: the raycast goes by the order as it is now.
    raised->SetSortingOrder(0);
    EXPECT_EQ(engine.Events().RaycastAt(ScreenOf(*later)), later);
}

TEST_F(UiInput, NonRaycastImagesLetTapsThroughAndInactiveNodesNeverTakeThem) {
    GameObject* below = Square("Below", {0, 0}, 200);
    GameObject* glass = Square("Glass", {0, 0}, 200);
    glass->GetComponent<Image>()->SetRaycastTarget(false);
    GameObject* hidden = Square("Hidden", {0, 0}, 200);
    hidden->SetActive(false);
    EXPECT_EQ(engine.Events().RaycastAt(ScreenOf(*below)), below);
    // The squares cover 100 x 100 pixels around the middle of the screen, 220 to 320 across and
    // 430 to 530 down, so nothing lies at 2, 2.
    EXPECT_EQ(engine.Events().RaycastAt({2, 2}), nullptr);
}

TEST_F(UiInput, ButtonClicksOnlyWhileInteractableAndOnlyWhenReleasedOnIt) {
    GameObject* node = Square("BUT_Next", {0, 0}, 200);
    auto* button = node->AddComponent<Button>();
    GameObject* label = Square("TEXT_Name", {0, 0}, 100, node);  // a child image passes the click up
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    engine.Events().Click(ScreenOf(*label));
    EXPECT_EQ(clicks, 1);
    engine.Events().PointerDown(ScreenOf(*node));
    // A click needs the press and the release on the same button, so this pair leaves the count at
    // 1.
    engine.Events().PointerUp({5, 5});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    engine.Events().Click(ScreenOf(*node));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, DragOnACardWithoutDragEntriesMovesTheScrollViewUnderIt) {
    GameObject* view = Square("SCROLL_Page", {0, 0}, 400);
    GameObject* content = GameObject::Create("Content", view);
    content->Transform().SetSizeDelta({1200, 400});
    // The content is 1200 wide and centred at 400, so its left edge is at 400 - 600 = -200, the
    // same as that of the 400 wide view. It can travel 1200 - 400 = 800.
    content->Transform().SetLocalPosition({400, 0, 0});  // left edges aligned: position 0
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    // At -400 inside content that sits at 400, the card starts in the middle of the view, where
    // the drag can take hold of it.
    GameObject* card = Square("Card", {-400, 0}, 150, content);
    int cardClicks = 0;
    card->AddComponent<EventTrigger>()->AddEntry(EventTrigger::EventTriggerType::POINTER_CLICK,
                                                 [&](const PointerEventData&) { ++cardClicks; });
    int begins = 0;
    int ends = 0;
    scroll->onBeginDrag.AddListener([&] { ++begins; });
    scroll->onEndDrag.AddListener([&] { ++ends; });
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-5);
    const Vector2 start = ScreenOf(*card);
    engine.Events().Drag(start, start - Vector2(100, 0));  // 100 px = 200 reference units left
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(cardClicks, 0);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 200.0f / 800.0f, 1e-3);
    // The card has moved with the content, so its point is worked out afresh. The click still
    // counts after the drag, which itself counted as none.
    engine.Events().Click(ScreenOf(*card));
    EXPECT_EQ(cardClicks, 1);
    // The far end is the full travel of 800 from the start: 400 - 800 = -400, where the right
    // edges meet at 200.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->Transform().LocalPosition().x, 400 - 800, 1e-3);
}

}  // namespace
