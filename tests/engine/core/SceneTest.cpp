// Scene objects and components: hook order, activation through the hierarchy, reparenting,
// sibling order, searches, deferred destruction and weak refs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace {

using Journal = std::vector<std::string>;

// Writes "tag:hook" to a journal for each lifecycle hook that the engine calls. Several recorders
// may share one journal, so a test can check the order of hooks across objects with a single list
// comparison.
class Recorder : public Component {
public:
    Recorder(Journal* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    // Not owned; the journal has to live until the scene has destroyed its components, since
    // OnDestroy still writes to it.
    Journal* journal;
    std::string tag;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) { journal->push_back(tag + ":" + hook); }
};

// An empty second component type, for searches by type and for checking what stays on an object.
class Marker : public Component {};

// One frame of the phases that concern objects, in the loop's order.
void Frame(Scene& scene) {
    // Starts come before updates, so a component enabled since the last frame gets Start and its
    // first Update in the same frame. The flush comes last and frees what the earlier phases
    // destroyed.
    scene.RunStarts();
    scene.RunUpdates();
    scene.RunRoutines();
    scene.FlushDestroyed();
}

TEST(Scene, HooksRunInOrderAcrossFrames) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>(&journal, "a");
    // Both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    Frame(scene);
    Frame(scene);
    object->SetActive(false);
    // The object is already inactive, so destroying it adds no second OnDisable; only OnDestroy is
    // left for the flush.
    Object::Destroy(object);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update", "a:OnDisable"}));
    Frame(scene);
    EXPECT_EQ(journal.back(), "a:OnDestroy");
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Scene, ComponentOnInactiveObjectAwakesButWaitsForActivation) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    // Switched off through the parent, so the child's own flag stays on while the child is
    // inactive in the hierarchy.
    parent->SetActive(false);
    child->AddComponent<Recorder>(&journal, "c");
    Frame(scene);
    // Awake does not wait for activation, but OnEnable, Start and Update do, even after a whole
    // frame.
    EXPECT_EQ(journal, (Journal{"c:Awake"}));
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    Frame(scene);
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));
}

TEST(Scene, ActivationRunsHooksOnlyWhereStateChanges) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* root = GameObject::Create("Root");
    GameObject* on = GameObject::Create("On", root);
    GameObject* off = GameObject::Create("Off", root);
    on->AddComponent<Recorder>(&journal, "on");
    off->AddComponent<Recorder>(&journal, "off");
    off->SetActive(false);
    // Drops the hooks of the setup, including the OnDisable of the child just switched off.
    journal.clear();
    // The second child is off by its own flag, so neither change of the root alters its state and
    // it gets no hook.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(journal, (Journal{"on:OnDisable", "on:OnEnable"}));
}

TEST(Scene, DisabledComponentSkipsUpdateAndStartUntilEnabled) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    auto* recorder = GameObject::Create("A")->AddComponent<Recorder>(&journal, "a");
    recorder->SetEnabled(false);
    Frame(scene);
    // Disabled before its first frame, so Start is still owed; it runs in the first frame after
    // enabling, just before Update.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    recorder->SetEnabled(true);
    Frame(scene);
    EXPECT_EQ(journal.back(), "a:Update");
    EXPECT_EQ(journal[journal.size() - 2], "a:Start");
}

TEST(Scene, ReparentingKeepsLocalValuesAndFollowsNewParentActivity) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    GameObject* object = GameObject::Create("Moved");
    object->Transform().SetLocalPosition({10, 20, 0});
    object->Transform().SetLocalScale({2, 2, 1});
    object->AddComponent<Recorder>(&journal, "m");
    object->SetParent(inactive);
    // The numbers under the new parent are the ones set before the move.
    EXPECT_EQ(object->Transform().LocalPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(object->Transform().LocalScale(), Vector3(2, 2, 1));
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_EQ(journal.back(), "m:OnDisable");
    // A null parent makes the object a root again; its own flag was never cleared, so it becomes
    // active at once.
    object->SetParent(nullptr);
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_EQ(journal.back(), "m:OnEnable");
}

TEST(Scene, ReparentingIntoOwnSubtreeIsRefused) {
    Scene scene;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    // This would make the two objects each other's parent. The call is dropped and both links stay
    // as they were.
    a->SetParent(b);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
}

TEST(Scene, SiblingOrderAndPathSearch) {
    Scene scene;
    GameObject* panel = GameObject::Create("IMG_Panel");
    GameObject* first = GameObject::Create("BUT_Exit", panel);
    GameObject* second = GameObject::Create("BUT_Exit", panel);
    GameObject* leaf = GameObject::Create("TEXT_Title", second);
    GameObject* third = GameObject::Create("BUT_Next", panel);
    EXPECT_EQ(panel->FindChild("BUT_Exit"), first);
    EXPECT_EQ(panel->FindChild("BUT_Exit/TEXT_Title"), nullptr);  // only the first same-named sibling
    // The order is now BUT_Next, first BUT_Exit, second BUT_Exit, which puts the first BUT_Exit at
    // index 1.
    third->SetAsFirstSibling();
    EXPECT_EQ(panel->GetChild(0), third);
    EXPECT_EQ(first->GetSiblingIndex(), 1);
    // The second BUT_Exit moves ahead of its namesake, so the same path now goes through it and
    // reaches the title.
    second->SetSiblingIndex(0);
    EXPECT_EQ(panel->FindChild("BUT_Exit/TEXT_Title"), leaf);
    // The scene search takes a bare name and finds an object at any depth, here two levels below
    // the root.
    EXPECT_EQ(scene.FindObject("TEXT_Title"), leaf);
}

TEST(Scene, FindComponentSkipsInactiveUnlessAsked) {
    Scene scene;
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    EXPECT_EQ(scene.FindComponent<Marker>(), nullptr);
    EXPECT_NE(scene.FindComponent<Marker>(true), nullptr);
}

TEST(Scene, DestroyedObjectReadsAbsentAtOnceAndIsFreedAtFrameEnd) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    auto* recorder = child->AddComponent<Recorder>(&journal, "c");
    Ref<GameObject> parentRef = parent;
    // Points at a component of the child, so the checks below show that destroying the parent
    // reaches everything under it.
    Ref<Recorder> childRef = recorder;
    Object::Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // OnDisable runs inside Destroy; OnDestroy waits for the flush.
    EXPECT_EQ(journal.back(), "c:OnDisable");
    // Both objects still count until the flush, though refs to them already read as empty.
    EXPECT_EQ(scene.ObjectCount(), 2u);
    Frame(scene);
    EXPECT_EQ(journal.back(), "c:OnDestroy");
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(scene.Roots().empty());
    Object::Destroy(parentRef.Get());  // destroying the absent does nothing
}

TEST(Scene, DestroyingChildrenWhileWalkingTheListIsSafe) {
    Scene scene;
    GameObject* parent = GameObject::Create("Parent");
    for (int i = 0; i < 5; ++i) {
        GameObject::Create("Child" + std::to_string(i), parent);
    }
    // Destroy only marks the child and leaves the list alone until the flush, so the loop does not
    // lose its place.
    for (GameObject* child : parent->GetChildren()) {
        Object::Destroy(child);
    }
    EXPECT_EQ(parent->GetChildCount(), 5);  // still listed until the end of the frame
    // A search by name passes over destroyed children, though the count still includes them.
    EXPECT_EQ(parent->FindChild("Child2"), nullptr);
    Frame(scene);
    EXPECT_EQ(parent->GetChildCount(), 0);
}

// Destroys a sibling's object from its Update; the sibling must not update afterwards.
class Destroyer : public Component {
public:
    explicit Destroyer(GameObject* victim) : victim(victim) {}
    GameObject* victim;

protected:
    void Update() override { Object::Destroy(victim); }
};

TEST(Scene, DestroyDuringUpdateStopsLaterUpdatesOfTheVictim) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* victim = GameObject::Create("Victim");
    // The killer's component is added before the victim's recorder so that its Update runs first;
    // the other way round, the victim would still record one Update.
    GameObject::Create("Killer")->AddComponent<Destroyer>(victim);
    victim->AddComponent<Recorder>(&journal, "v");
    // The phases are called one by one so that the journal can be checked between the updates and
    // the flush.
    scene.RunStarts();
    scene.RunUpdates();
    // The victim was started with the rest, but its OnDisable comes in place of an Update.
    EXPECT_EQ(journal, (Journal{"v:Awake", "v:OnEnable", "v:Start", "v:OnDisable"}));
    scene.FlushDestroyed();
    EXPECT_EQ(journal.back(), "v:OnDestroy");
}

TEST(Scene, ChildAndParentDestroyedInOneFrameAreFreedOnce) {
    Journal journal;
    Scene scene;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    child->AddComponent<Recorder>(&journal, "c");
    GameObject* grandchild = GameObject::Create("Grandchild", child);
    auto* lone = grandchild->AddComponent<Recorder>(&journal, "g");
    // Destroyed from the bottom up, so the recorder and the child are each condemned twice: by
    // their own call and through an ancestor. The flush must still run each OnDestroy once.
    Object::Destroy(lone);
    Object::Destroy(child);
    Object::Destroy(parent);
    Frame(scene);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g:OnDestroy"), 1);
}

TEST(Scene, LoneComponentDestroyLeavesItsObject) {
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
    GameObject* object = GameObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>(&journal, "a");
    object->AddComponent<Marker>();
    Object::Destroy(recorder);
    // The destroyed component can no longer be found, even before the frame ends.
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    Frame(scene);
    // Only the marker is left; the object's transform is not in this list.
    EXPECT_EQ(object->GetComponents().size(), 1u);
    EXPECT_NE(object->GetComponent<Marker>(), nullptr);
}

TEST(Scene, SceneChangeKeepsOnlySurvivors) {
    Scene scene;
    GameObject* keep = GameObject::Create("Keep");
    keep->DontDestroyOnLoad();
    GameObject::Create("Lose");
    scene.ChangeScene();
    // Checked without running a frame, so the change itself must have removed the other root. The
    // assertion also guards the index below.
    ASSERT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(scene.Roots()[0], keep);
}

TEST(RectTransform, StretchedAnchorsAndPivotPlaceTheRect) {
    Scene scene;
    GameObject* canvas = GameObject::Create("Canvas");
    // The canvas is centred on the origin, so its top edge lies at 1920 / 2 = 960.
    canvas->Transform().SetSizeDelta({1080, 1920});
    GameObject* bar = GameObject::Create("Bar", canvas);
    // Stretched across the top 200 units, pivot at its top edge.
    bar->Transform().SetAnchors({0, 1}, {1, 1});
    // The pivot is the point that the bar's position refers to and turns about, here the middle of
    // its top edge.
    bar->Transform().SetPivot({0.5f, 1});
    // The size is added to the span of the anchors: 1080 + 0 wide, and 0 + 200 high because both
    // anchors lie at the top.
    bar->Transform().SetSizeDelta({0, 200});
    EXPECT_EQ(bar->Transform().RectSize(), Vector2(1080, 200));
    const Vector2 origin = bar->Transform().WorldPosition();
    EXPECT_FLOAT_EQ(origin.x, 0);
    EXPECT_FLOAT_EQ(origin.y, 960);
    GameObject* icon = GameObject::Create("Icon", bar);
    icon->Transform().SetLocalPosition({100, 0, 0});
    // The angle is in degrees and turns counter-clockwise, taking (x, y) to (-y, x).
    bar->Transform().SetLocalRotation(90);
    const Vector2 iconWorld = icon->Transform().WorldPosition();
    // In the bar: its centre (0, -100) plus (100, 0); turned a quarter to the left: (100, 100).
    EXPECT_NEAR(iconWorld.x, 100, 1e-3);
    // The turned offset (100, 100) is added to the bar's pivot at (0, 960), which gives (100,
    // 1060). The tolerance absorbs the rounding of the rotation.
    EXPECT_NEAR(iconWorld.y, 1060, 1e-3);
}

}  // namespace
