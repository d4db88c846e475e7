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
    EXPECT_EQ(journal, (std::vector<std::string>{"root awake, children 3", "exit awake, children 0",
                                                 "effect awake, children 0", "root enable", "exit enable"}));
    GameObject* panel = popup->FindChild("IMG_Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Transform().LocalPosition(), Vector3(0, 40, 0));
    EXPECT_EQ(panel->Transform().SizeDelta(), Vector2(800, 900));
    EXPECT_FLOAT_EQ(panel->Transform().LocalScale().x, 0.7f);
    EXPECT_FLOAT_EQ(panel->Transform().LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(panel->Transform().LocalRotation(), 5.0f);
    EXPECT_FALSE(popup->FindChild("EFFECT_Popup")->ActiveSelf());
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
    for (int i = 0; i < 60; ++i) {
        deep += ",\"children\":[{\"name\":\"n\"";
    }
    for (int i = 0; i < 60; ++i) {
        deep += "}]";
    }
    deep += "}";
    const std::string cases[] = {
        "{\"name\": ",
        "[1, 2]",
        R"({"children": {"name": "x"}})",
        R"({"components": [{"label": "no type"}]})",
        deep,
        std::string(5000, '[') + std::string(5000, ']'),
    };
    Log::SetStderrEnabled(false);
    for (const std::string& text : cases) {
        EXPECT_EQ(ObjectTemplate::FromText(text, "test"), nullptr) << text.substr(0, 40);
    }
    Log::SetStderrEnabled(true);
}

}  // namespace
