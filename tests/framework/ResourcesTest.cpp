// Asset packages by key, dependency loading, JSON records through the asset cache, and the
// object pool over templates.
#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Scene.h"
#include "framework/Base_Controller.h"
#include "framework/JsonMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/ResMgr.h"
#include "tests/support/TempDir.h"

namespace {

// The dependencies form a chain: gameelement needs gui, and gui needs audio. Loading one template
// therefore pulls in three packages and leaves data out.
const char* MANIFEST = R"({"AssetBundleManifest":{"packages":[
    {"name":"gui","folder":"GUI","dependencies":["audio"]},
    {"name":"data","folder":"Data","dependencies":[]},
    {"name":"audio","folder":"Audio","dependencies":[]},
    {"name":"gameelement","folder":"GameElement","dependencies":["gui"]}]}})";

// Gives each test its own data folder with a manifest and at least one file per package, so the
// shipped data is not involved.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        data.Write("Android", MANIFEST);
        data.Write("Data/LevelMap/GuideMap.json", R"({"value": 7, "name": "guide"})");
        data.Write("Audio/SFX_ButtonClick.txt", "click");
        data.Write("GUI/Sprite/Icon/SoundOnIcon.txt", "icon");
        data.Write("GameElement/Prefab/Container.json", R"({"name":"Template","children":[{"name":"PH_Top"}]})");
        // Saved before the override so that TearDown can go back to it.
        previous = AppPaths::DataDir();
        AppPaths::SetDataDir(data.Path());
    }
    void TearDown() override {
        AppPaths::SetDataDir(previous);
        Log::SetStderrEnabled(true);
    }
    // Declared before the scene and so destroyed after it: the files outlast the objects that were
    // loaded from them.
    TempDir data;
    std::filesystem::path previous;
    Scene scene;
};

TEST(ResMgrKeys, PackageIsFirstSegmentLowerCasedAndAssetIsLastSegmentToFirstDot) {
    struct Case {
        const char* key;
        const char* package;
        const char* asset;
    };
    // The package comes from the first segment and the asset from the last, so the folders between
    // them have no effect. Spaces and letter case in the asset name are kept, and "Audio/a.b.c" is
    // cut at its first dot to "a".
    const Case cases[] = {
        {"GUI/Sprite/Icon/SoundOnIcon.png", "gui", "SoundOnIcon"},
        {"Data/LevelMap/GuideMap.json", "data", "GuideMap"},
        {"Data/LocalizationData/English", "data", "English"},
        {"GameElement/Prefab/Container", "gameelement", "Container"},
        {"GUI/Fonts/Arial Rounded MT Pro SDF", "gui", "Arial Rounded MT Pro SDF"},
        {"Audio/a.b.c", "audio", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResMgr::GetAssetBundleName(c.key), c.package) << c.key;
        EXPECT_EQ(ResMgr::GetAssetName(c.key), c.asset) << c.key;
    }
}

TEST_F(ResourcesTest, LoadsDependenciesFirstAndCachesPackages) {
    // The middle folder does not exist in the test data; package and asset name are enough to find
    // the template.
    auto text = ResMgr::Instance()->GetAssetCache<TextAsset>("GameElement/Whatever/Container.json");
    ASSERT_NE(text, nullptr);
    // The requested package comes last. The gui package stands ahead of audio, although it depends
    // on audio itself.
    EXPECT_EQ(ResMgr::Instance()->LoadOrder(), (std::vector<std::string>{"gui", "audio", "gameelement"}));
    // A key with another middle folder yields the same pointer, so both share one cache entry.
    EXPECT_EQ(ResMgr::Instance()->GetAssetCache<TextAsset>("GameElement/Prefab/Container.json"), text);
    ResMgr::Instance()->UnloadAllAssetBundle();
    EXPECT_FALSE(ResMgr::Instance()->IsLoaded("gui"));
}

TEST_F(ResourcesTest, AtlasGivesItsSpritesWithoutTheTextureEntry) {
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
                      R"(<rect width="8" height="8" fill="#fff"/></svg>)";
    // The atlas asks for .png keys while the files are .svg; they still match because the
    // extension is not part of the asset name.
    data.Write("GUI/Sprite/Icon/A.svg", svg);
    data.Write("GUI/Sprite/Icon/B.svg", svg);
    data.Write("GUI/Atlas/Icons.json",
               R"({"entries": ["GUI/Atlas/IconsTexture.png", "GUI/Sprite/Icon/A.png", "GUI/Sprite/Icon/B.png"]})");
    const auto sprites = ResMgr::Instance()->GetAtlasAssetCache("GUI/Atlas/Icons.json");
    // Three entries are listed, but the texture is left out, so the first sprite is A.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0], ResMgr::Instance()->GetAssetCache<Sprite>("GUI/Sprite/Icon/A.png"));
    EXPECT_TRUE(ResMgr::Instance()->GetAtlasAssetCache("GUI/Atlas/Nothing.json").empty());
}

TEST_F(ResourcesTest, MissingPackageOrAssetYieldsNothing) {
    // The first key names a package that is not in the manifest, the second an asset that its
    // package lacks. Both give null, and a valid key still loads afterwards.
    EXPECT_EQ(ResMgr::Instance()->GetAssetCache<TextAsset>("Nowhere/Thing.json"), nullptr);
    EXPECT_EQ(ResMgr::Instance()->GetAssetCache<TextAsset>("Data/LevelMap/Missing.json"), nullptr);
    EXPECT_NE(ResMgr::Instance()->GetAssetCache<TextAsset>("Data/LevelMap/GuideMap.json"), nullptr);
}

// The defaults matter: loading a missing file gives a record that still has them.
struct Record {
    int value = 0;
    std::string name;
};
// nlohmann::json finds this function by argument-dependent lookup, so it must stay in the same
// namespace as Record.
void from_json(const nlohmann::json& json, Record& record) {
    JsonMgr::ReadField(json, "value", record.value);
    JsonMgr::ReadField(json, "name", record.name);
}

TEST_F(ResourcesTest, LoadJsonReadsRecordsThroughTheCache) {
    const Record record = JsonMgr::LoadJson<Record>("Data/LevelMap/GuideMap.json");
    EXPECT_EQ(record.value, 7);
    EXPECT_EQ(record.name, "guide");
    EXPECT_EQ(JsonMgr::LoadJson<Record>("Data/LevelMap/Missing.json").value, 0);
}

// Counts the calls of the recycle hook, so a test can see that it ran exactly once.
class Pooled : public Base_Controller {
public:
    int recycled = 0;
    void HandleOnRecycle() override { ++recycled; }
};
class View : public Component {};

TEST_F(ResourcesTest, PoolHandsOutOldestIdleFirstAndParksRecycledObjects) {
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    GameObject* board = GameObject::Create("Board");
    GameObject* a = pool->GetObj("GameElement/Prefab/Container", "Container", board);
    GameObject* b = pool->GetObj("GameElement/Prefab/Container", "Container", board);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetName(), "Container");
    EXPECT_NE(a->FindChild("PH_Top"), nullptr);
    // A position other than the origin shows whether the pool resets it; the check after reuse
    // expects it unchanged.
    a->Transform().SetLocalPosition({5, 6, 0});
    pool->RecycleObj(a);
    pool->RecycleObj(b);
    pool->RecycleObj(b);  // a second recycle of the same object is ignored
    EXPECT_EQ(pool->IdleCount("Container"), 2u);
    EXPECT_FALSE(a->ActiveSelf());
    // Idle objects are parked under the pool's own object, inactive, instead of staying with their
    // last parent.
    EXPECT_EQ(a->GetParent(), pool->GetGameObject());
    GameObject* other = GameObject::Create("Other");
    // The path plays no part while an idle object of that name exists. The first one recycled
    // comes back first, so a is followed by b.
    EXPECT_EQ(pool->GetObj("ignored/path", "Container", other), a);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetParent(), other);
    // The pool leaves the local position alone, so whoever takes an object has to place it.
    EXPECT_EQ(a->Transform().LocalPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(pool->GetObj("ignored/path", "Container", other), b);
}

TEST_F(ResourcesTest, ComponentsAddedOnlyWhenMissingAndControllerRecycleHook) {
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    View* view = nullptr;
    Pooled* controller = nullptr;
    // Both component pointers are outputs, and their types decide what is added to the object when
    // it lacks them.
    GameObject* object = pool->GetObjWithComponent("GameElement/Prefab/Container", "Container", nullptr, view,
                                                   controller);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(controller, nullptr);
    // Recycling through the controller runs its hook and makes the object idle, which the reuse
    // below relies on.
    pool->RecycleGameCtrlObj(controller);
    EXPECT_EQ(controller->recycled, 1);
    View* view2 = nullptr;
    Pooled* controller2 = nullptr;
    EXPECT_EQ(pool->GetObjWithComponent("x", "Container", nullptr, view2, controller2), object);
    // The same pointers come back, so the components were found on the reused object and not added
    // again.
    EXPECT_EQ(view2, view);
    EXPECT_EQ(controller2, controller);
    // A null controller is accepted and ignored.
    pool->RecycleGameCtrlObj(nullptr);
    // With no idle object and no template under that path, the result is null.
    EXPECT_EQ(pool->GetObj("GameElement/Prefab/Missing", "Missing", nullptr), nullptr);
}

}  // namespace
