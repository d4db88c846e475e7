// Screens by type: creating twice shows the same object again, hiding mid-animation and showing
// restarts the opening, a destroyed screen is built afresh, same-named siblings in the child map,
// and the missing-canvas error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "framework/Base_Controller_UI.h"
#include "framework/Base_View_UI_Popup.h"
#include "framework/TemplateComponents.h"
#include "framework/UIMgr.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

namespace {

// The counters are global because UIMgr creates the components itself and the tests have no hand
// in their construction. SetUp sets them back to zero for each test.
int viewCreations = 0;
int controllerCreations = 0;
int controllerEnables = 0;

class UICtrl_Sample : public Base_View_UI_Popup {
protected:
    void Awake() override {
        ++viewCreations;
        Base_View_UI_Popup::Awake();
    }
};

class Controller_Sample : public Base_Controller_UI<UICtrl_Sample> {
protected:
    void Awake() override {
        ++controllerCreations;
        Base_Controller_UI::Awake();
        // The sorting goes through the view, which is asked for only after the base Awake has run.
        ViewCtrl()->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME, Model_UI::Order(Model_UI::SortingOrder::BASE_POPUP));
    }
    // Counts activations, so a second show that switched the object off and on again would be
    // noticed.
    void OnEnable() override { ++controllerEnables; }
};

// The two BUT_Exit siblings differ only in their child's name, which lets a test tell whose
// subtree was mapped. EFFECT_Popup starts inactive, so finding it active later proves that the
// opening switched it on.
const char* POPUP = R"({"name": "PopupSetting", "components": [{"type": "Image"}],
  "children": [{"name": "IMG_Panel", "components": [{"type": "Image"}],
                "children": [{"name": "BUT_Exit", "children": [{"name": "TEXT_Name"}]},
                             {"name": "BUT_Exit", "children": [{"name": "TEXT_Other"}]}]},
               {"name": "IMG_Glow"}, {"name": "EFFECT_Popup", "active": false}]})";

// The engine member is built before SetUp runs, so objects can be created there. Members are
// destroyed in reverse order, so the engine is gone before the folder it reads from is removed.
class UIMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manifest maps the package "gui" to the folder GUI, under which both templates are
        // written.
        data.Write("Android", R"({"AssetBundleManifest":{"packages":[{"name":"gui","folder":"GUI"}]}})");
        data.Write("GUI/Prefab/UI/PopupSetting.json", POPUP);
        data.Write("GUI/Prefab/UI/PanelSplash.json", R"({"name": "PanelSplash"})");
        AppPaths::SetDataDir(data.Path());
        TemplateComponents::Register();
        // Both canvases have to exist before the first UIMgr::Instance(), which looks for them and
        // logs an error when they are missing.
        GameObject::Create("CanvasExpand");
        GameObject::Create("CanvasMatchWidth");
        viewCreations = controllerCreations = controllerEnables = 0;
    }
    GameObject* OpenSetting() {
        return UIMgr::Instance()->CreatUI<UICtrl_Sample, Controller_Sample>(Model_UI::UIType::POPUP_SETTING,
                                                                          Model_UI::CanvasType::EXPAND);
    }
    TempDir data;
    Engine engine{HeadlessSettings()};
};

TEST_F(UIMgrTest, CreatingAShownScreenAgainOnlyShowsIt) {
    // A double tap on settings: one object, one opening, listeners of the shown screen once.
    GameObject* first = OpenSetting();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), UIMgr::Instance()->ExpandCanvas());
    auto* view = first->GetComponent<UICtrl_Sample>();
    engine.StepSeconds(0.3);
    const float midOpening = view->PopUpPanelTrans()->Transform().LocalScale().x;
    // The opening starts at scale 0.7, so a larger value shows that it is under way.
    EXPECT_GT(midOpening, 0.7f);
    EXPECT_EQ(OpenSetting(), first);
    EXPECT_EQ(viewCreations, 1);
    EXPECT_EQ(controllerCreations, 1);
    EXPECT_EQ(controllerEnables, 1);
    EXPECT_FLOAT_EQ(view->PopUpPanelTrans()->Transform().LocalScale().x, midOpening);  // not restarted
    // 0.3 + 0.25 = 0.55 seconds in total, by which time the opening has reached its end values of
    // scale 1 and alpha 0.9.
    engine.StepSeconds(0.25);
    EXPECT_NEAR(view->PopUpPanelTrans()->Transform().LocalScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(view->BackgroundImage()->GetColor().a, 0.9f, 1e-4);
    EXPECT_TRUE(first->FindChild("EFFECT_Popup")->ActiveSelf());  // played when the opening ended
}

TEST_F(UIMgrTest, ScreensAreCreatedByTypeWithTheirRegisteredClasses) {
    // Registering ties the two classes to the type, so the CreatUI without template arguments
    // knows what to add.
    UIMgr::RegisterScreen<UICtrl_Sample, Controller_Sample>(Model_UI::UIType::POPUP_SETTING);
    GameObject* popup = UIMgr::Instance()->CreatUI(Model_UI::UIType::POPUP_SETTING, Model_UI::CanvasType::EXPAND);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetComponent<Controller_Sample>(), nullptr);
    EXPECT_EQ(UIMgr::Instance()->CreatUI(Model_UI::UIType::POPUP_SETTING, Model_UI::CanvasType::EXPAND), popup);

    // A type nothing builds yet: nothing made, one warning however often the flow asks.
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be taken out again before the
    // test returns.
    Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    EXPECT_EQ(UIMgr::Instance()->CreatUI(Model_UI::UIType::POPUP_TROPHY_GET, Model_UI::CanvasType::EXPAND), nullptr);
    EXPECT_EQ(UIMgr::Instance()->CreatUI(Model_UI::UIType::POPUP_TROPHY_GET, Model_UI::CanvasType::EXPAND), nullptr);
    Log::SetSink(nullptr);
    // Two requests, one warning: the second request for the same type stays silent.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("UI type 14"), std::string::npos);
}

TEST_F(UIMgrTest, HiddenMidAnimationAndShownAgainStartsFromTheBeginning) {
    GameObject* popup = OpenSetting();
    auto* view = popup->GetComponent<UICtrl_Sample>();
    engine.StepSeconds(0.2);
    // With false the screen is only hidden and stays known to the manager, so the next CreatUI
    // returns the same object; with true it is destroyed.
    UIMgr::Instance()->RemoveUI(Model_UI::UIType::POPUP_SETTING, false);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(view->IsShowAnimPlaying());
    EXPECT_TRUE(UIMgr::Instance()->GetUIExistState(Model_UI::UIType::POPUP_SETTING));
    const float atHide = view->PopUpPanelTrans()->Transform().LocalScale().x;
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(view->PopUpPanelTrans()->Transform().LocalScale().x, atHide);  // stopped, not finished
    EXPECT_EQ(OpenSetting(), popup);
    // No frame has run since the screen was shown again, so showing it must itself put the start
    // values back: scale 0.7, alpha 0 and an unturned glow.
    EXPECT_FLOAT_EQ(view->PopUpPanelTrans()->Transform().LocalScale().x, 0.7f);
    EXPECT_FLOAT_EQ(view->BackgroundImage()->GetColor().a, 0.0f);
    const float glowAngle = view->GlowTrans()->Transform().LocalRotation();
    EXPECT_FLOAT_EQ(glowAngle, 0.0f);
    engine.StepSeconds(5.0);  // half a turn of the glow
    // A full turn takes ten seconds, so five give 180 degrees; the one-degree tolerance allows for
    // the stepping by frames.
    EXPECT_NEAR(view->GlowTrans()->Transform().LocalRotation(), 180.0f, 1.0f);
}

TEST_F(UIMgrTest, DestroyedScreenIsBuiltAfreshWithAllCreationHooks) {
    GameObject* splash = UIMgr::Instance()->CreatUI<UICtrl_Sample, Controller_Sample>(
        Model_UI::UIType::PANEL_SPLASH, Model_UI::CanvasType::EXPAND);
    Log::SetStderrEnabled(false);  // the sample template has no IMG_Panel: logged, not fatal
    ASSERT_NE(splash, nullptr);
    Ref<GameObject> old = splash;
    UIMgr::Instance()->RemoveUI(Model_UI::UIType::PANEL_SPLASH, true);
    // The reference reads as empty right after the removal, before any further frame has run.
    EXPECT_FALSE(old);
    EXPECT_FALSE(UIMgr::Instance()->GetUIExistState(Model_UI::UIType::PANEL_SPLASH));
    engine.Step();
    GameObject* again = UIMgr::Instance()->CreatUI<UICtrl_Sample, Controller_Sample>(
        Model_UI::UIType::PANEL_SPLASH, Model_UI::CanvasType::EXPAND);
    Log::SetStderrEnabled(true);
    ASSERT_NE(again, nullptr);
    // Two creations of each class show that the second screen got new components, with Awake run
    // again, instead of the old ones.
    EXPECT_EQ(viewCreations, 2);
    EXPECT_EQ(controllerCreations, 2);
    UIMgr::Instance()->RemoveUI(Model_UI::UIType::POPUP_RATE, true);  // never opened: nothing
}

TEST_F(UIMgrTest, FirstOfSameNamedSiblingsWinsInTheChildMap) {
    auto* view = OpenSetting()->GetComponent<UICtrl_Sample>();
    EXPECT_NE(view->GetViewObj("IMG_Panel/BUT_Exit/TEXT_Name"), nullptr);
    // Both siblings share the path IMG_Panel/BUT_Exit. The second one is left out together with
    // its subtree, so TEXT_Other is not found although no other object has its full path.
    EXPECT_EQ(view->GetViewObj("IMG_Panel/BUT_Exit/TEXT_Other"), nullptr);
    EXPECT_EQ(view->GetViewObj("IMG_Panel/BUT_Exit"), view->PopUpPanelTrans()->GetChild(0));
}

// Does without the fixture on purpose, since its SetUp would create the canvases whose absence is
// tested.
TEST(UIMgrCanvases, MissingCanvasesAreLogged) {
    Engine engine(HeadlessSettings());
    std::vector<std::string> errors;
    // The previous sink is kept and put back at the end, because this one refers to a local
    // vector.
    Log::Sink previous = Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) {
            errors.push_back(text);
        }
    });
    // Only the output to standard error is silenced; the sink still receives the message.
    Log::SetStderrEnabled(false);
    // Called only for its effect: creating the manager is what searches for the canvases.
    UIMgr::Instance();
    Log::SetStderrEnabled(true);
    Log::SetSink(previous);
    // Comparing the whole list also proves that two missing canvases give one error, not two.
    EXPECT_EQ(errors, (std::vector<std::string>{"UI Manager Load Canvas Failed"}));
}

}  // namespace
