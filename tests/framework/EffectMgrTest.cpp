// The effect operations over a burst-like tree: sorting reaches inactive parts and skips
// systems that are not drawn, looping only touches active parts, playing and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "framework/EffectMgr.h"

namespace {

// Builds a small effect tree and checks which of its particle systems each EffectMgr call reaches,
// by reading back sorting, loop flag and play state. The calls come in two forms: sorting and
// looping accept either a root node, whose tree is searched, or an explicit list, while playing
// takes a list. The systems start out looping and not playing, so a change made by a call stands
// out. Only the play test advances a frame; the others inspect the state directly after the call.
class EffectMgrTest : public ::testing::Test {
protected:
    // ContainerFinishedEffect
    //   ConfettiMain        system + renderer
    //   Streamers           system + renderer, inactive
    //     StreamersLight    system + renderer (inactive through its parent)
    //   Smoke               system without a renderer
    //   Glow                a renderer without a system
    void SetUp() override {
        Time::Reset();
        root = GameObject::Create("ContainerFinishedEffect");
        confetti = AddSystem("ConfettiMain", root, true);
        GameObject* streamersNode = GameObject::Create("Streamers", root);
        streamers = AddSystem(streamersNode, true);
        streamersLight = AddSystem("StreamersLight", streamersNode, true);
        smoke = AddSystem("Smoke", root, false);
        glow = GameObject::Create("Glow", root)->AddComponent<ParticleSystemRenderer>();
        // Switched off last, once the whole branch is built. StreamersLight is never switched off
        // itself, so it tests inactivity inherited from a parent.
        streamersNode->SetActive(false);
    }
    ParticleSystem* AddSystem(const char* name, GameObject* parent, bool withRenderer) {
        return AddSystem(GameObject::Create(name, parent), withRenderer);
    }
    static ParticleSystem* AddSystem(GameObject* object, bool withRenderer) {
        auto* system = object->AddComponent<ParticleSystem>();
        // Without this a system could start by itself, and IsPlaying would no longer prove that
        // EffectMgr started it.
        system->Main().playOnAwake = false;
        system->Main().loop = true;
        // The burst puts out 3 particles in the first frame, the number the play test counts.
        system->Emission().bursts = {{0, 3, 1, 0.01f}};
        if (withRenderer) {
            object->AddComponent<ParticleSystemRenderer>();
        }
        return system;
    }
    // The renderer is used without a null check, so this must not be called for a system without
    // one, such as smoke.
    static std::pair<std::string, int> SortingOf(const ParticleSystem* system) {
        const ParticleSystemRenderer* renderer = system->GetRenderer();
        return {renderer->SortingLayerName(), renderer->SortingOrder()};
    }
    // Advances the scene by one step of 1/60 second. Destroyed objects are flushed last, so they
    // stay in memory while the starts, updates and routines of the frame run.
    void Frame() {
        Time::BeginFrame(1.0 / 60.0);
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunRoutines();
        scene.FlushDestroyed();
    }

    Scene scene;
    GameObject* root = nullptr;
    ParticleSystem* confetti = nullptr;
    ParticleSystem* streamers = nullptr;
    ParticleSystem* streamersLight = nullptr;
    ParticleSystem* smoke = nullptr;
    ParticleSystemRenderer* glow = nullptr;
};

TEST_F(EffectMgrTest, NodeSortingReachesInactiveNestedSystemsAndSkipsUndrawnOnes) {
    EffectMgr::SetConfettiEffectSorting(root, "UI", 5);
    const std::pair<std::string, int> expected{"UI", 5};
    EXPECT_EQ(SortingOf(confetti), expected);
    EXPECT_EQ(SortingOf(streamers), expected);
    EXPECT_EQ(SortingOf(streamersLight), expected);
    EXPECT_EQ(smoke->GetRenderer(), nullptr);
    // A renderer with no system beside it is no particle effect.
    EXPECT_EQ(glow->SortingLayerName(), "Default");
    EXPECT_EQ(glow->SortingOrder(), 0);
}

TEST_F(EffectMgrTest, ListSortingSkipsAbsentAndDestroyedEntries) {
    ParticleSystem* gone = AddSystem("Gone", root, true);
    // Fetched before the destroy call and read after it. The pointer remains usable because no
    // frame runs in this test, so nothing is freed.
    const ParticleSystemRenderer* goneRenderer = gone->GetRenderer();
    Object::Destroy(gone->GetGameObject());  // marked now, freed at the end of the frame
    // Four kinds of entry in one list: null, inactive but valid, without a renderer, and already
    // marked as destroyed. Only the second may change; confetti is not in the list and must keep
    // its defaults.
    EffectMgr::SetConfettiEffectSorting({nullptr, streamersLight, smoke, gone}, "UI", 27);
    EXPECT_EQ(SortingOf(streamersLight), (std::pair<std::string, int>{"UI", 27}));
    EXPECT_EQ(goneRenderer->SortingOrder(), 0);
    EXPECT_EQ(SortingOf(confetti), (std::pair<std::string, int>{"Default", 0}));
}

TEST_F(EffectMgrTest, NodeLoopStateOnlyTouchesActiveSystems) {
    EffectMgr::SetConfettiEffectLoopState(root, false);
    EXPECT_FALSE(confetti->Main().loop);
    EXPECT_FALSE(smoke->Main().loop);
    EXPECT_TRUE(streamers->Main().loop);
    EXPECT_TRUE(streamersLight->Main().loop);

    // The list form changes what it is given, even an inactive system, whereas the node form above
    // passed over it. Streamers is in neither set and keeps looping.
    EffectMgr::SetConfettiEffectLoopState({streamersLight, nullptr}, false);
    EXPECT_FALSE(streamersLight->Main().loop);
    EXPECT_TRUE(streamers->Main().loop);
}

TEST_F(EffectMgrTest, PlayStateStartsEverySystemAndStopLetsParticlesFinish) {
    // The argument true includes inactive objects, which gives confetti, streamers, streamersLight
    // and smoke. Glow has no system and is not counted.
    const std::vector<ParticleSystem*> all = root->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_EQ(all.size(), 4u);
    EffectMgr::SetConfettiEffectLoopState(root, false);
    EffectMgr::SetConfettiEffectPlayState(all, true);
    for (ParticleSystem* system : all) {
        // Inactive systems are marked as playing as well; the frame below shows that they still
        // emit nothing.
        EXPECT_TRUE(system->IsPlaying()) << system->GetGameObject()->GetName();
    }
    Frame();
    EXPECT_EQ(confetti->ParticleCount(), 3);
    EXPECT_EQ(smoke->ParticleCount(), 3);
    EXPECT_EQ(streamers->ParticleCount(), 0);  // inactive objects do not step

    EffectMgr::SetConfettiEffectPlayState(all, false);
    for (ParticleSystem* system : all) {
        EXPECT_FALSE(system->IsEmitting());
    }
    // Stopping ends emission but removes nothing: the 3 particles from the burst remain and keep
    // the system alive.
    EXPECT_EQ(confetti->ParticleCount(), 3);
    EXPECT_TRUE(confetti->IsAlive());
}

TEST_F(EffectMgrTest, EmptyAndAbsentInputsDoNothing) {
    // The explicit types select the overload, since sorting and looping accept a node as well as a
    // list.
    EffectMgr::SetConfettiEffectSorting(std::vector<ParticleSystem*>{}, "UI", 5);
    EffectMgr::SetConfettiEffectSorting(static_cast<GameObject*>(nullptr), "UI", 5);
    EffectMgr::SetConfettiEffectLoopState(std::vector<ParticleSystem*>{}, false);
    EffectMgr::SetConfettiEffectLoopState(static_cast<GameObject*>(nullptr), false);
    EffectMgr::SetConfettiEffectPlayState({}, true);
    EffectMgr::SetConfettiEffectPlayState({nullptr}, true);
    EXPECT_EQ(SortingOf(confetti), (std::pair<std::string, int>{"Default", 0}));
    EXPECT_TRUE(confetti->Main().loop);
    EXPECT_FALSE(confetti->IsPlaying());

    // Taken while the tree is intact. After the destroy call the objects are marked but not yet
    // freed, so the final checks can still read them and find every value unchanged.
    const ParticleSystemRenderer* renderer = confetti->GetRenderer();
    Object::Destroy(root);  // marked now, freed at the end of the frame: reads as absent
    EffectMgr::SetConfettiEffectSorting(root, "UI", 5);
    EffectMgr::SetConfettiEffectLoopState(root, false);
    EffectMgr::SetConfettiEffectPlayState({confetti}, true);
    EXPECT_EQ(renderer->SortingLayerName(), "Default");
    EXPECT_TRUE(confetti->Main().loop);
    EXPECT_FALSE(confetti->IsPlaying());
}

}  // namespace
