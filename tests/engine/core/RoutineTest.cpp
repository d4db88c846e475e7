// Timed routines on the fixed clock: waits, nesting, ownership and stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using Journal = std::vector<std::string>;

// A component whose routines write to the test's journal, some with the frame number, so that
// order and timing can be compared as a list. Calling one of these methods only creates the
// routine; its body first runs when StartRoutine takes it or another routine awaits it.
class Runner : public Component {
public:
    explicit Runner(Journal* journal) : journal(journal) {}
    Journal* journal;
    // Filled in by the test from StartRoutine's result; StopsItself reads it.
    RoutineHandle handle;

    // The argument is passed by value, so the coroutine keeps its own copy across the wait.
    Routine Waits(float seconds) {
        journal->push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{seconds};
        journal->push_back("end@" + std::to_string(Time::frameCount()));
    }
    // The wait also follows the third entry, so the routine ends on its third resume without
    // writing anything.
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            journal->push_back("frame@" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    }
    Routine Inner() {
        journal->push_back("inner begin");
        co_await WaitForSeconds{0.1f};
        journal->push_back("inner end");
    }
    Routine Outer() {
        journal->push_back("outer begin");
        co_await Inner();
        journal->push_back("outer end");
    }
    Routine StopsItself() {
        co_await NextFrame{};  // the handle is known once StartRoutine has returned
        journal->push_back("before");
        // The routine is running while it stops itself: the call returns here, and the stop shows
        // at the next wait, which is never resumed.
        StopRoutine(handle);
        co_await NextFrame{};
        journal->push_back("never");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime{0.05f};
        journal->push_back("real");
    }
};

class Fixture : public ::testing::Test {
protected:
    // The clock is static and outlives a test; without the reset, entries such as "begin@0" would
    // depend on the tests run before.
    void SetUp() override { Time::Reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Time moves first, so a wait that ends in this step is resumed by RunRoutines in the
            // same frame.
            Time::BeginFrame(Time::FIXED_STEP);
            scene.RunStarts();
            scene.RunUpdates();
            scene.RunRoutines();
            scene.FlushDestroyed();
        }
    }
    Journal journal;  // outlives the scene, whose teardown runs hooks
    Scene scene;
};

TEST_F(Fixture, StartsAtOnceAndResumesOnTheFrameTheTimeArrives) {
    auto* runner = GameObject::Create("R")->AddComponent<Runner>(&journal);
    runner->StartRoutine(runner->Waits(0.5f));
    EXPECT_EQ(journal, (Journal{"begin@0"}));
    Frames(29);
    // 29 steps of 1/60 s are about 0.483 s, still short of the wait.
    EXPECT_EQ(journal.size(), 1u);
    Frames(1);  // 30 steps of 1/60 s make exactly 0.5 s
    EXPECT_EQ(journal.back(), "end@30");
}

TEST_F(Fixture, NextFrameResumesOncePerFrame) {
    auto* runner = GameObject::Create("R")->AddComponent<Runner>(&journal);
    runner->StartRoutine(runner->Frames());
    Frames(3);
    EXPECT_EQ(journal, (Journal{"frame@0", "frame@1", "frame@2"}));
}

TEST_F(Fixture, AwaitedRoutineRunsInsideItsCaller) {
    auto* runner = GameObject::Create("R")->AddComponent<Runner>(&journal);
    runner->handle = runner->StartRoutine(runner->Outer());
    EXPECT_EQ(journal, (Journal{"outer begin", "inner begin"}));
    // 0.1 s are 6 steps of 1/60 s; the outer routine goes on in the same frame in which the inner
    // one ends.
    Frames(6);
    EXPECT_EQ(journal, (Journal{"outer begin", "inner begin", "inner end", "outer end"}));
    EXPECT_FALSE(runner->IsRoutineRunning(runner->handle));
}

TEST_F(Fixture, DisablingOrDestroyingTheOwnerEndsItsRoutines) {
    auto* a = GameObject::Create("A")->AddComponent<Runner>(&journal);
    auto* b = GameObject::Create("B")->AddComponent<Runner>(&journal);
    RoutineHandle ha = a->StartRoutine(a->Waits(0.1f));
    RoutineHandle hb = b->StartRoutine(b->Waits(0.1f));
    a->SetEnabled(false);
    Object::Destroy(b->GetGameObject());
    EXPECT_FALSE(a->IsRoutineRunning(ha));
    // Ten frames go well past the six that the wait needs, so a surviving routine would have
    // written its end by now.
    Frames(10);
    EXPECT_EQ(journal, (Journal{"begin@0", "begin@0"}));
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
    // Enabled again first, so that the refusal below comes from the empty routine and not from a
    // disabled owner.
    a->SetEnabled(true);
    EXPECT_FALSE(a->StartRoutine(Routine()).id);  // an empty routine is not started
    // The owner of this handle has been freed with its object, so the question goes through the
    // other runner.
    EXPECT_FALSE(static_cast<bool>(hb) && a->IsRoutineRunning(hb));
}

TEST_F(Fixture, InactiveOwnerCannotStartRoutines) {
    GameObject* object = GameObject::Create("R");
    auto* runner = object->AddComponent<Runner>(&journal);
    object->SetActive(false);
    EXPECT_FALSE(runner->StartRoutine(runner->Waits(0.1f)));
    EXPECT_TRUE(journal.empty());
}

TEST_F(Fixture, RoutineMayStopItself) {
    auto* runner = GameObject::Create("R")->AddComponent<Runner>(&journal);
    runner->handle = runner->StartRoutine(runner->StopsItself());
    Frames(3);
    EXPECT_EQ(journal, (Journal{"before"}));
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(Fixture, RealtimeWaitIgnoresTimeScale) {
    auto* runner = GameObject::Create("R")->AddComponent<Runner>(&journal);
    // Scaled time stands still, so the WaitForSeconds routine stays at its start, while 3 steps of
    // 1/60 s complete the realtime wait of 0.05 s.
    Time::SetTimeScale(0);
    runner->StartRoutine(runner->Realtime());
    runner->StartRoutine(runner->Waits(0.05f));
    Frames(3);
    EXPECT_EQ(journal, (Journal{"begin@0", "real"}));
    // The scale is static too, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

}  // namespace
