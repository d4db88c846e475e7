// Both singleton bases: one instance under racing threads; scene managers found, made on
// demand, and duplicates removing their own object.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/SceneSingleton.h"
#include "framework/Singleton.h"

namespace {

// Counts constructor runs. It is atomic because a broken guard would let several threads construct
// at once, and a plain int could then lose increments and hide the failure.
std::atomic<int> constructions{0};

class CountedModel : public Singleton<CountedModel> {
public:
    CountedModel() { ++constructions; }
};

TEST(Singleton, ThreadsRacingForTheFirstInstanceGetOne) {
    std::vector<std::thread> threads;
    std::vector<CountedModel*> seen(8);
    for (int i = 0; i < 8; ++i) {
        // Each thread writes only its own element of the presized vector, so no lock is needed.
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&seen, i] { seen[i] = CountedModel::Instance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(constructions.load(), 1);
    for (CountedModel* instance : seen) {
        EXPECT_EQ(instance, seen[0]);
    }
}

class DemoMgr : public SceneSingleton<DemoMgr> {
public:
    int createdWork = 0;

protected:
    void Awake() override {
        SceneSingleton::Awake();
        // The base Awake destroys a duplicate, yet control still returns here, so creation work
        // has to be skipped by hand.
        if (!IsAlive()) {
            return;
        }
        ++createdWork;
    }
};

TEST(SceneSingleton, MadeOnDemandOnAnObjectNamedAfterTheClass) {
    Scene scene;
    DemoMgr* mgr = DemoMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetGameObject()->GetName(), "DemoMgr");
    EXPECT_TRUE(mgr->GetGameObject()->SurvivesSceneChange());
    EXPECT_EQ(mgr->createdWork, 1);
    EXPECT_EQ(DemoMgr::Instance(), mgr);
}

TEST(SceneSingleton, DuplicateRemovesItsOwnObjectAndTheFirstStays) {
    Scene scene;
    GameObject* launch = GameObject::Create("GameLaunch");
    DemoMgr* first = launch->AddComponent<DemoMgr>();
    GameObject* other = GameObject::Create("Other");
    // The reference is taken before the component is added, because adding it already destroys the
    // object.
    Ref<GameObject> otherRef = other;
    DemoMgr* second = other->AddComponent<DemoMgr>();
    EXPECT_FALSE(otherRef);
    // Reading the duplicate still works here because its memory is released only by FlushDestroyed
    // below.
    EXPECT_EQ(second->createdWork, 0);
    EXPECT_EQ(DemoMgr::Instance(), first);
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST(SceneSingleton, AbsentWithTheSceneAndFoundAgainInANewOne) {
    {
        Scene scene;
        DemoMgr::Instance();
    }
    EXPECT_FALSE(DemoMgr::HasInstance());
    Scene scene;
    GameObject* holder = GameObject::Create("Holder");
    // The holder is switched off, so the lookup has to find components on inactive objects too
    // instead of making a second manager.
    holder->SetActive(false);
    // Adding it registers it at creation; a new scene finds the existing component first.
    DemoMgr* existing = holder->AddComponent<DemoMgr>();
    EXPECT_EQ(DemoMgr::Instance(), existing);
}

}  // namespace
