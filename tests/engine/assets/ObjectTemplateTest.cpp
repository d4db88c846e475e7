// Object templates: rect values, active flags, components by registered name, and refusal of
// broken or hostile trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// Loads object templates from JSON text, instantiates them and checks the resulting objects, or
// checks that the text is refused with a null template. The first test registers a probe component
// that appends its lifecycle calls to this shared journal, so the order of creation and enabling
// can be compared as one list. That test clears the journal before it instantiates anything. Later
// tests cover inactive roots, malformed trees, rect values out of range and the cap on nodes,
// capturing or muting the log where refusals and warnings are expected.
std::vector<std::string> journal;

// Records, at creation, how many children its object already has: templates must be whole
// before any component is made.
class Probe : public Component {
public:
    explicit Probe(std::string label) : label(std::move(label)) {}
    std::string label;

protected:
    void Awake() override {
        journal.push_back(label + " awake, children " + std::to_string(GetGameObject()->GetChildCount()));
    }
    void OnEnable() override { journal.push_back(label + " enable"); }
};

// The root has three direct children, and BUT_Exit sits one level deeper under IMG_Panel. One
// branch is inactive and one names a component type that is not registered, so a single tree
// covers nesting, activity and unknown types.
const char* POPUP = R"({
  "name": "PopupSetting", "active": true,
  "rect": {"size": [1080, 1920], "pivot": [0.5, 0.5]},
  "components": [{"type": "Probe", "label": "root"}],
  "children": [
    {"name": "IMG_Panel", "rect": {"position": [0, 40], "size": [800, 900], "scale": [0.7, 0.7], "rotation": 5},
     "children": [{"name": "BUT_Exit", "components": [{"type": "Probe", "label": "exit"}]}]},
    {"name": "EFFECT_Popup", "active": false, "components": [{"type": "Probe", "label": "effect"}]},
    {"name": "Unknown", "components": [{"type": "NoSuchComponent"}]}
  ]})";

TEST(ObjectTemplate, BuildsTheWholeTreeBeforeComponentsAndEnablesOnce) {
    // Registered before the template is loaded, so that "Probe" resolves to this factory. It
    // receives the component's own JSON object, from which it reads the label.
    ComponentRegistry::Register("Probe", [](GameObject& object, const nlohmann::json& fields) -> Component* {
        return object.AddComponent<Probe>(fields.value("label", std::string("?")));
    });
    Log::SetStderrEnabled(false);
    Scene scene;
    journal.clear();
    auto prefab = ObjectTemplate::FromText(POPUP, "test");
    ASSERT_NE(prefab, nullptr);
    GameObject* canvas = GameObject::Create("CanvasExpand");
    GameObject* popup = prefab->Instantiate(canvas);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetParent(), canvas);
    // Parents come before children, and all awakes come before the first enable. The root already
    // counts 3 children when it wakes, which shows the tree was complete by then. The inactive
    // EFFECT_Popup still wakes but has no enable entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"root awake, children 3", "exit awake, children 0",
                                                 "effect awake, children 0", "root enable", "exit enable"}));
    GameObject* panel = popup->FindChild("IMG_Panel");
    ASSERT_NE(panel, nullptr);
    // The template gives two numbers for position and scale; the missing z becomes 0 for position
    // and 1 for scale.
    EXPECT_EQ(panel->Transform().LocalPosition(), Vector3(0, 40, 0));
    EXPECT_EQ(panel->Transform().SizeDelta(), Vector2(800, 900));
    EXPECT_FLOAT_EQ(panel->Transform().LocalScale().x, 0.7f);
    EXPECT_FLOAT_EQ(panel->Transform().LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(panel->Transform().LocalRotation(), 5.0f);
    EXPECT_FALSE(popup->FindChild("EFFECT_Popup")->ActiveSelf());
    // An unknown component type costs only that component: the object itself is still created.
    EXPECT_TRUE(popup->FindChild("Unknown")->GetComponents().empty());
    Log::SetStderrEnabled(true);
}

TEST(ObjectTemplate, InactiveRootStaysInactive) {
    Scene scene;
    auto prefab = ObjectTemplate::FromText(R"({"name": "Hidden", "active": false})", "test");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(prefab->Instantiate(nullptr)->ActiveSelf());
}

TEST(ObjectTemplate, BrokenOrHostileTemplatesAreRefused) {
    std::string deep = "{\"name\":\"n\"";
    // Each round opens an array and an object, so 60 rounds put 120 containers inside the root
    // object, 121 levels in all. The second loop closes them again, which leaves depth as the only
    // fault.
    for (int i = 0; i < 60; ++i) {
        deep += ",\"children\":[{\"name\":\"n\"";
    }
    for (int i = 0; i < 60; ++i) {
        deep += "}]";
    }
    deep += "}";
    // In order: cut-off text, a root that is not an object, children that are not an array, a
    // component without a type, the deep tree, 5000 nested arrays, and a number too large for a
    // double.
    const std::string cases[] = {
        "{\"name\": ",
        "[1, 2]",
        R"({"children": {"name": "x"}})",
        R"({"components": [{"label": "no type"}]})",
        deep,
        std::string(5000, '[') + std::string(5000, ']'),
        R"({"name": "n", "rect": {"size": [1e400, 10]}})",
    };
    Log::SetStderrEnabled(false);
    for (const std::string& text : cases) {
        EXPECT_EQ(ObjectTemplate::FromText(text, "test"), nullptr) << text.substr(0, 40);
    }
    Log::SetStderrEnabled(true);
}

}  // namespace

namespace {

// Numbers of a rect beyond anything a screen needs are brought into range when the template
// loads, each value with one line naming the node: nothing out of range reaches the layout or
// the drawing. (Numbers that are not finite cannot be written in JSON: such text is refused.)
TEST(ObjectTemplate, RectNumbersOutOfRangeAreClampedOrDroppedWhenItLoads) {
    std::vector<std::string> warnings;
    Log::SetStderrEnabled(false);
    // The sink holds a reference to the local warnings list, so the previous sink has to be back
    // in place before this test returns.
    const Log::Sink previous = Log::SetSink([&warnings](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    Scene scene;
    const auto prefab = ObjectTemplate::FromText(R"({"name": "Root", "children": [
        {"name": "Huge", "rect": {"size": [100000, 100000], "position": [1e9, -1e9, 5], "scale": [1000, -1000]}},
        {"name": "Negative", "rect": {"size": [-1e9, 40], "rotation": 1e300}},
        {"name": "Endless", "rect": {"size": [1e300, 10], "anchorMin": [-50, 0.5], "pivot": [0.5, -1e300]}},
        {"name": "Fine", "rect": {"size": [1120, -120], "position": [-900, 463], "scale": [0.7, 0.7], "rotation": 18}}
    ]})",
                                                 "Hostile.json");
    // Restored before the first assertion that can leave the test, and before Instantiate, so the
    // list holds only what loading reported.
    Log::SetSink(previous);
    Log::SetStderrEnabled(true);
    ASSERT_NE(prefab, nullptr);
    GameObject* root = prefab->Instantiate(nullptr);
    ASSERT_NE(root, nullptr);

    const float size = ObjectTemplate::MAX_RECT_SIZE;
    const RectTransform& huge = root->FindChild("Huge")->Transform();
    EXPECT_EQ(huge.SizeDelta(), Vector2(size, size));
    // Each axis is clamped on its own and keeps its sign: 1e9 and -1e9 go to the two ends of the
    // range, while the 5 beside them is untouched.
    EXPECT_EQ(huge.LocalPosition(),
              Vector3(ObjectTemplate::MAX_RECT_POSITION, -ObjectTemplate::MAX_RECT_POSITION, 5));
    EXPECT_EQ(huge.LocalScale().x, ObjectTemplate::MAX_RECT_SCALE);
    EXPECT_EQ(huge.LocalScale().y, -ObjectTemplate::MAX_RECT_SCALE);

    const RectTransform& negative = root->FindChild("Negative")->Transform();
    EXPECT_EQ(negative.SizeDelta(), Vector2(-size, 40));
    // A rotation out of range is cut to the maximum, not wrapped round to an equivalent angle.
    EXPECT_EQ(negative.LocalRotation(), ObjectTemplate::MAX_RECT_ROTATION);

    // Finite as doubles, infinite as the floats the engine keeps.
    const RectTransform& endless = root->FindChild("Endless")->Transform();
    EXPECT_EQ(endless.SizeDelta(), Vector2(size, 10));
    EXPECT_EQ(endless.AnchorMin().x, -ObjectTemplate::MAX_RECT_ANCHOR);
    // Pivot and anchors share one bound, and the valid 0.5 on the other axis survives.
    EXPECT_EQ(endless.Pivot(), Vector2(0.5f, -ObjectTemplate::MAX_RECT_ANCHOR));

    // Ordinary values must come through unchanged, including a negative size, which is legal here
    // and must not be raised to zero.
    const RectTransform& fine = root->FindChild("Fine")->Transform();
    EXPECT_EQ(fine.SizeDelta(), Vector2(1120, -120));
    EXPECT_EQ(fine.LocalPosition(), Vector3(-900, 463, 0));
    EXPECT_FLOAT_EQ(fine.LocalRotation(), 18.0f);

    int namingHostile = 0;
    for (const std::string& line : warnings) {
        namingHostile += line.find("Hostile.json") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("Fine"), std::string::npos) << line;
    }
    // One line per rect field, not per number: Huge has three bad fields (size, position, scale),
    // Negative two (size, rotation) and Endless three (size, anchorMin, pivot), which makes 8.
    // Both bad numbers in Huge's size share a line.
    EXPECT_EQ(namingHostile, 8) << ::testing::PrintToString(warnings);
}

TEST(ObjectTemplate, TemplatesOfMoreNodesThanAScreenNeedsAreRefused) {
    // Builds a root with the given number of direct children, so the tree has children + 1 nodes
    // and stays shallow: depth cannot be what refuses it.
    const auto tree = [](int children) {
        std::string text = R"({"name": "Root", "children": [)";
        for (int i = 0; i < children; ++i) {
            text += std::string(i == 0 ? "" : ",") + R"({"name": "n"})";
        }
        return text + "]}";
    };
    Log::SetStderrEnabled(false);
    // The root counts as a node: MAX_NODES - 1 children fill the cap exactly, and one more child
    // goes past it.
    EXPECT_NE(ObjectTemplate::FromText(tree(ObjectTemplate::MAX_NODES - 1), "Wide.json"), nullptr);
    EXPECT_EQ(ObjectTemplate::FromText(tree(ObjectTemplate::MAX_NODES), "Wide.json"), nullptr);
    Log::SetStderrEnabled(true);
}

}  // namespace
