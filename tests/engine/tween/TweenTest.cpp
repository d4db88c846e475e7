// Single tweens through TweenMgr: when the start value is read, how time is carried across delays
// and loops, the callbacks' order, kills from inside callbacks, stale handles and the pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenMgr.h"

namespace {

// Every test starts from and leaves behind a freshly reset manager and clock, since both are
// global. Callbacks made by Record reach the event list through the fixture, so the reset in
// TearDown has to come before the members are destroyed.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TweenMgr::Reset();
        Time::Reset();
    }
    void TearDown() override {
        TweenMgr::Reset();
        Time::Reset();
        Log::SetStderrEnabled(true);
    }
    static void Step(float dt) { TweenMgr::Update(dt, dt); }
    float X() const { return node->Transform().LocalPosition().x; }
    // This also sets y and z to 0, so tests that watch the other axes set the whole position
    // themselves.
    void SetX(float x) const { node->Transform().SetLocalPosition({x, 0, 0}); }

    // Records the callbacks of a tween as "<name>.<callback>".
    template <class H>
    H Record(H handle, const std::string& name) {
        // Each setter returns a handle, so the call can wrap a tween that is still being
        // configured and pass the handle on. All five callback places are taken, so a test that
        // needs its own callback registers it directly instead.
        return handle.OnStart([this, name] { events.push_back(name + ".start"); })
            .OnUpdate([this, name] { events.push_back(name + ".update"); })
            .OnStepComplete([this, name] { events.push_back(name + ".step"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
    }

    Scene scene;
    GameObject* node = GameObject::Create("Node");
    std::vector<std::string> events;
};

TEST_F(TweenTest, StartValueIsReadWhenTheDelayHasPassed) {
    SetX(0);
    TweenMgr::LocalMoveX(node, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_EQ(X(), 0);
    SetX(4);  // moved by someone else while the tween waits
    // The delay ends exactly with this step, so the start is read as 4 and no playing time is left
    // over.
    Step(0.25f);
    EXPECT_EQ(X(), 4);
    // Halfway between the late start and the target is 4 + 6 / 2 = 7. A start read at creation
    // would give 5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(X(), 7);
    Step(0.5f);
    EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayIsPlayed) {
    const TweenHandle t = TweenMgr::LocalMoveX(node, 8, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    // Of the 0.75 s the delay takes 0.5, and the rest is played in the same update: 8 * 0.25 = 2.
    // The elapsed time does not include the delay.
    Step(0.75f);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
}

TEST_F(TweenTest, ZeroStepOnlyStartsTweensWithoutDelay) {
    SetX(3);
    Record(TweenMgr::LocalMoveX(node, 10, 1), "now");
    Record(TweenMgr::LocalMoveY(node, 20, 1).SetDelay(0.1f), "later");
    Step(0);
    // A repeated zero step updates the running tween again but does not start it twice. The
    // delayed tween stays silent, because no time has been taken off its delay.
    Step(0);
    EXPECT_EQ(X(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"now.start", "now.update", "now.update"}));
    // The start was taken at the zero step: a later change does not move it.
    SetX(5);
    Step(0.5f);
    // The tween runs from the captured 3 over a distance of 7. It was given no ease of its own, so
    // the default curve applies.
    EXPECT_NEAR(X(), 3 + 7 * EvaluateEase(TweenMgr::DefaultEase(), 0.5f), 1e-5);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    Record(TweenMgr::LocalMoveX(node, 10, 0), "t");
    // Even a step of no time completes a tween without length, and it still goes through the full
    // order of callbacks, with the kill last.
    Step(0);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.update", "t.step", "t.complete", "t.kill"}));
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
}

TEST_F(TweenTest, OneLongFrameFiresEveryCallbackInOrder) {
    Record(TweenMgr::LocalMoveX(node, 10, 1).SetLoops(2), "t");
    Step(5);
    EXPECT_EQ(X(), 10);
    // The start fires once, but each of the two loops gets its own update and step event, although
    // both end inside the same frame. Completion and kill follow after the last loop only.
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.update", "t.step", "t.update", "t.step",
                                                "t.complete", "t.kill"}));
}

TEST_F(TweenTest, DeadTargetEndsTheTweenQuietly) {
    GameObject* other = GameObject::Create("Other");
    float value = 0;
    Record(TweenMgr::LocalMoveX(node, 10, 1), "move");
    Record(TweenMgr::To(
               other, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1),
           "to");
    // A paused tween does not step, yet it must also be removed when its target is gone, or the
    // count at the end would stay at 1.
    const TweenHandle paused = TweenMgr::LocalMoveY(other, 10, 1);
    Step(0.25f);
    paused.Pause();
    // Only events after the targets' destruction matter. None may arrive, not even a kill event,
    // since such a callback could still refer to the lost object.
    events.clear();
    Object::Destroy(node);
    Object::Destroy(other);
    scene.FlushDestroyed();
    Step(0.25f);
    Step(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        // x at 0.25, 1.25 and 2.25 s, then at the end of three 1 s loops.
        float at025, at125, at225, final;
    };
    // At 1.25 s Restart is a quarter into a new loop. Yoyo is on its way back at 10 - 2.5 = 7.5,
    // and Incremental has moved its range on by 10, so it shows 12.5. An odd number of Yoyo loops
    // ends at the target.
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 2.5f, 2.5f, 10},
        {LoopType::Yoyo, 2.5f, 7.5f, 2.5f, 10},
        {LoopType::Incremental, 2.5f, 12.5f, 22.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TweenMgr::Reset();
        SetX(0);
        int steps = 0;
        int completes = 0;
        TweenMgr::LocalMoveX(node, 10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Step(0.25f);
        EXPECT_FLOAT_EQ(X(), c.at025);
        Step(1);
        EXPECT_FLOAT_EQ(X(), c.at125);
        Step(1);
        EXPECT_FLOAT_EQ(X(), c.at225);
        // The step goes far beyond the third loop, and the surplus must not add another step event
        // or move the final value.
        Step(10);
        EXPECT_FLOAT_EQ(X(), c.final);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, HugeFramesAreCappedButKeepThePhase) {
    int steps = 0;
    const TweenHandle restart =
        TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; });
    GameObject* other = GameObject::Create("Other");
    TweenMgr::LocalMoveX(other, 10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // The whole part is an even number of one-second loops, and a float keeps the quarter exactly.
    // The step events are capped, but the phase and the Yoyo direction are worked out from all the
    // loops that passed.
    Step(1000000.25f);
    EXPECT_EQ(steps, TweenMgr::MAX_LOOP_TURNS_PER_STEP);
    EXPECT_TRUE(restart.IsActive());
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_FLOAT_EQ(other->Transform().LocalPosition().x, 2.5f);  // an even number of loops passed
    Step(1);
    EXPECT_FLOAT_EQ(other->Transform().LocalPosition().x, 7.5f);  // and the way back follows
    EXPECT_EQ(steps, TweenMgr::MAX_LOOP_TURNS_PER_STEP + 1);
}

TEST_F(TweenTest, HugeFramesStillCompleteFiniteLoopsAndZeroLengthLoopsStop) {
    int completes = 0;
    // The loops need about 1000 s in all and the frame brings 10000, so the tween has to finish in
    // this one update. The cap on loop turns must not hold a finite tween back.
    TweenMgr::LocalMoveX(node, 10, 0.01f).SetLoops(100000).OnComplete([&] { ++completes; });
    int zeroSteps = 0;
    // A loop of zero length uses up no time, so without the cap an endless one would keep a single
    // update turning for ever. It stops at the cap and stays active for the next update.
    const TweenHandle zero =
        TweenMgr::Float(0, 1, 0, [](float) {}).SetLoops(-1).OnStepComplete([&] { ++zeroSteps; });
    Step(10000);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(zeroSteps, TweenMgr::MAX_LOOP_TURNS_PER_STEP);
    EXPECT_TRUE(zero.IsActive());
}

TEST_F(TweenTest, KillAndComplete) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, which lets the table hold
        // the three ways of ending a tween.
        void (*end)(const TweenHandle&);
        float x;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"Kill", [](const TweenHandle& t) { t.Kill(); }, 5, {"t.kill"}},
        {"Kill(true)", [](const TweenHandle& t) { t.Kill(true); }, 10, {"t.complete", "t.kill"}},
        {"Complete", [](const TweenHandle& t) { t.Complete(); }, 10, {"t.complete", "t.kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenMgr::Reset();
        SetX(0);
        const TweenHandle t = Record(TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear), "t");
        Step(0.5f);
        // The events of starting and updating are dropped, so that the list holds only what the
        // ending itself causes.
        events.clear();
        c.end(t);
        EXPECT_FALSE(t.IsActive());
        c.end(t);  // a second end does nothing
        // The update after the end must neither move the node nor repeat a callback. The plain
        // kill leaves x at 5, where the tween stood, and the other two have already set it to 10.
        Step(1);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TweenTest, CompletingATweenThatNeverStartedReadsItsStartFirst) {
    SetX(2);
    const TweenHandle t = TweenMgr::LocalMoveX(node, 5, 1).SetRelative().SetDelay(3);
    // A relative target can only be worked out from a start value, so completing has to read it
    // first: 2 + 5 = 7. The remaining delay is skipped.
    t.Complete();
    EXPECT_EQ(X(), 7);
}

TEST_F(TweenTest, KillingItselfInsideOnCompleteIsHarmless) {
    // The handle is declared first, since the callback captures it by reference and runs after the
    // assignment below.
    TweenHandle t;
    int completes = 0;
    int kills = 0;
    t = TweenMgr::LocalMoveX(node, 10, 0.1f)
            .OnComplete([&] {
                ++completes;
                // The tween is already ending at this point. None of the three calls may start a
                // second ending, or completion would call itself again and the counts would exceed
                // 1.
                t.Complete();
                t.Kill(true);
                t.Kill();
            })
            .OnKill([&] { ++kills; });
    Step(1);
    Step(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(X(), 10);
}

TEST_F(TweenTest, KillsInsideCallbacksWaitForTheEndOfTheIteration) {
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    TweenHandle victim;
    TweenMgr::LocalMoveX(node, 10, 1).OnUpdate([&] {
        events.push_back("a.update");
        // The handle already counts as dead after this call, but its kill callback is put off
        // until the loop over the tweens is over, so the list being walked does not change
        // underneath it.
        victim.Kill();
    });
    victim = TweenMgr::LocalMoveX(b, 10, 1).OnUpdate([&] { events.push_back("b.update"); }).OnKill([&] {
        events.push_back("b.kill");
    });
    TweenMgr::LocalMoveX(c, 10, 1).OnUpdate([&] { events.push_back("c.update"); });
    Step(0.5f);
    // b stops at once (it does not step), its end runs after c's step.
    EXPECT_EQ(events, (std::vector<std::string>{"a.update", "c.update", "b.kill"}));
    EXPECT_EQ(b->Transform().LocalPosition().x, 0);
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, CompletingAnotherTweenInsideACallbackRunsAfterTheIteration) {
    GameObject* b = GameObject::Create("B");
    TweenHandle other;
    TweenMgr::LocalMoveX(node, 10, 1).OnStart([&] {
        events.push_back("a.start");
        // The call returns before any of the other tween's callbacks run, which the event recorded
        // on the next line proves.
        other.Complete();
        events.push_back("a.start.done");
    });
    other = Record(TweenMgr::LocalMoveX(b, 10, 1), "b");
    Step(0.1f);
    // The completed tween reports a start, since it had not begun, but no update and no step. It
    // jumps to its end once the walk over the tweens has finished.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.start", "a.start.done", "b.start", "b.complete", "b.kill"}));
    EXPECT_EQ(b->Transform().LocalPosition().x, 10);
}

TEST_F(TweenTest, TweensMadeInsideCallbacksStartOnTheNextUpdate) {
    GameObject* b = GameObject::Create("B");
    TweenHandle made;
    TweenMgr::LocalMoveX(node, 10, 0.1f).OnComplete([&] {
        made = Record(TweenMgr::LocalMoveX(b, 10, 1).SetEase(Ease::Linear), "made");
    });
    // The first tween ends after 0.1 s. The remaining 0.4 s are not passed on to the tween made in
    // its callback, which waits for the next update.
    Step(0.5f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_TRUE(events.empty());
    Step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"made.start", "made.update"}));
    EXPECT_FLOAT_EQ(b->Transform().LocalPosition().x, 5);
}

TEST_F(TweenTest, StaleHandlesDoNothingOnceTheSlotIsReused) {
    const TweenHandle old = TweenMgr::LocalMoveX(node, 10, 1);
    old.Kill();
    const TweenHandle fresh = TweenMgr::LocalMoveY(node, 10, 1).SetEase(Ease::Linear);
    // Both handles point at the same slot and differ only in generation. The calls below would hit
    // the new tween if a handle compared the slot alone.
    ASSERT_EQ(fresh.Slot(), old.Slot());
    EXPECT_NE(fresh.Generation(), old.Generation());
    old.Kill();
    old.Pause();
    // The new tween must come through these calls unpaused and with its own settings, which the
    // checks after the step confirm.
    old.SetLoops(5);
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Duration(), 0);
    EXPECT_TRUE(fresh.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->Transform().LocalPosition().y, 5);
    EXPECT_EQ(fresh.CompletedLoops(), 0);
    // A handle that was never given a tween counts as dead and accepts calls without effect, so
    // callers need no check of their own.
    EXPECT_FALSE(TweenHandle().IsActive());
    TweenHandle().Kill();
    // Reset empties the pools; handles from before stay dead even when the slot index comes back.
    TweenMgr::Reset();
    const TweenHandle after = TweenMgr::LocalMoveX(node, 1, 1);
    ASSERT_EQ(after.Slot(), fresh.Slot());
    // The slot index is the same as before the reset, so only a generation that differs across
    // resets can keep the earlier handle dead.
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_TRUE(after.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameClockIsStopped) {
    GameObject* b = GameObject::Create("B");
    TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    TweenMgr::LocalMoveX(b, 10, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    // With the time scale at 0 this frame has a scaled delta of 0 and an unscaled one of 0.5, so
    // only the tween set to unscaled time moves.
    Time::BeginFrame(0.5);
    TweenMgr::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_EQ(b->Transform().LocalPosition().x, 0);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    const TweenHandle t = TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Time that passes during the pause is not made up later: after resuming, another 0.25 s
    // brings x to 5 and not to 10.
    Step(0.5f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(TweenTest, RelativeAndFrom) {
    struct Case {
        bool relative;
        bool from;
        float first;  // x right after the start
        float final;
    };
    // The node stands at 2. A relative target of 10 means 2 + 10 = 12, and From swaps the ends, so
    // the tween starts at the target and returns to 2.
    const Case cases[] = {
        {false, false, 2, 10}, {true, false, 2, 12}, {false, true, 10, 2}, {true, true, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relative) + std::to_string(c.from));
        TweenMgr::Reset();
        SetX(2);
        TweenHandle t = TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear).SetRelative(c.relative);
        if (c.from) {
            t.From();
        }
        // The zero step reads the start and applies the first value at once. That is where a From
        // tween makes its jump, before any time has passed.
        Step(0);
        EXPECT_EQ(X(), c.first);
        Step(1);
        EXPECT_EQ(X(), c.final);
    }
}

TEST_F(TweenTest, RotationGoesByTheNumericDifference) {
    node->Transform().SetLocalRotation(0);
    // A turn from 0 to 360 degrees covers the full difference. If angles were brought to the
    // shortest way round, start and end would coincide and nothing would move.
    const TweenHandle turn = TweenMgr::LocalRotate(node, 360, 10).SetEase(Ease::Linear).SetLoops(-1);
    const float expected[] = {90, 180, 270};
    for (float angle : expected) {
        Step(2.5f);
        EXPECT_FLOAT_EQ(node->Transform().LocalRotation(), angle);
    }
    // The total is now 12.5 s, one whole turn of 10 s plus a quarter of the next, so the angle is
    // back at 90.
    Step(2.5f + 2.5f);
    EXPECT_FLOAT_EQ(node->Transform().LocalRotation(), 90);
    EXPECT_EQ(turn.CompletedLoops(), 1);
}

TEST_F(TweenTest, EachMakerDrivesItsValue) {
    node->Transform().SetLocalPosition({1, 2, 3});
    node->Transform().SetLocalScale({1, 1, 1});
    node->Transform().SetSizeDelta({100, 50});
    Color color{0, 0, 0, 0};
    int count = 10;
    float virtualValue = -1;
    GameObject* scaled = GameObject::Create("Scaled");
    TweenMgr::LocalMove(node, {3, 4, 5}, 1).SetEase(Ease::Linear);
    TweenMgr::Scale(node, {2, 3, 4}, 1).SetEase(Ease::Linear);
    TweenMgr::Scale(scaled, 0.5f, 1).SetEase(Ease::Linear);
    TweenMgr::SizeDelta(node, {200, 150}, 1).SetEase(Ease::Linear);
    TweenMgr::To(
        node, [&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0.25f, 0.9f}, 1)
        .SetEase(Ease::Linear);
    // The int tween works without a target object. Its values are rounded before they reach the
    // setter, so the variable is never given a fraction.
    TweenMgr::To(
        nullptr, [&] { return count; }, [&](int v) { count = v; }, 13, 1)
        .SetEase(Ease::Linear);
    TweenMgr::Float(4, 8, 1, [&](float v) { virtualValue = v; }).SetEase(Ease::Linear);
    Step(0.5f);
    const RectTransform& rect = node->Transform();
    EXPECT_EQ(rect.LocalPosition(), (Vector3{2, 3, 4}));
    EXPECT_EQ(rect.LocalScale(), (Vector3{1.5f, 2, 2.5f}));
    EXPECT_EQ(scaled->Transform().LocalScale(), (Vector3{0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(rect.SizeDelta(), (Vector2{150, 100}));
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.45f);
    EXPECT_EQ(count, 12);  // 11.5 rounds away from zero
    EXPECT_FLOAT_EQ(virtualValue, 6);
    // The second half step reaches the ends, which are compared exactly, unlike some of the
    // halfway values.
    Step(0.5f);
    EXPECT_EQ(rect.LocalPosition(), (Vector3{3, 4, 5}));
    EXPECT_EQ(rect.SizeDelta(), (Vector2{200, 150}));
    EXPECT_EQ(color, (Color{1, 0.5f, 0.25f, 0.9f}));
    EXPECT_EQ(count, 13);
    EXPECT_EQ(virtualValue, 8);
}

TEST_F(TweenTest, TweensLandExactlyOnTheirEnds) {
    // start + (end - start) is not end in floats for these values.
    struct Case {
        LoopType type;
        int loops;
        float final;
    };
    // Two Yoyo loops finish back on the start value, so that end needs the same exactness as the
    // target.
    const Case cases[] = {
        {LoopType::Restart, 1, 0.1f}, {LoopType::Yoyo, 2, 0.7f}, {LoopType::Restart, 3, 0.1f}};
    for (const Case& c : cases) {
        SetX(0.7f);
        TweenMgr::LocalMoveX(node, 0.1f, 0.5f).SetEase(Ease::InOutSine).SetLoops(c.loops, c.type);
        // The frames add up to more than 3 s, while the longest case lasts 1.5 s, so each tween is
        // finished before the next case moves the node.
        for (int frame = 0; frame < 200; ++frame) {
            Step(1.0f / 60);
        }
        EXPECT_EQ(X(), c.final) << c.loops;
    }
}

TEST_F(TweenTest, MoveXAndMoveYLeaveTheOtherAxesAlone) {
    node->Transform().SetLocalPosition({1, 2, 3});
    TweenMgr::LocalMoveX(node, 5, 1);
    TweenMgr::LocalMoveY(node, 7, 1);
    // Both tweens write to the same position in one update. Each has to keep what the other wrote,
    // and z stays at the 3 it had.
    Step(1);
    EXPECT_EQ(node->Transform().LocalPosition(), (Vector3{5, 7, 3}));
}

TEST_F(TweenTest, DefaultEaseAppliesToNewTweens) {
    EXPECT_EQ(TweenMgr::DefaultEase(), Ease::OutQuad);
    TweenMgr::LocalMoveX(node, 1, 1);
    // The default is taken when a tween is made. The first tween keeps its OutQuad and is at 0.75
    // halfway, although the change comes before its first step, while the second follows InQuad
    // and is at 0.25.
    TweenMgr::SetDefaultEase(Ease::InQuad);
    GameObject* b = GameObject::Create("B");
    TweenMgr::LocalMoveX(b, 1, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.75f);
    EXPECT_FLOAT_EQ(b->Transform().LocalPosition().x, 0.25f);
}

TEST_F(TweenTest, AbsentObjectGivesADeadHandle) {
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(TweenMgr::LocalMove(nullptr, {1, 1, 1}, 1).IsActive());
    Object::Destroy(node);
    // The object is marked as destroyed but the scene has not been flushed yet. It already counts
    // as absent, so no tween is made for it.
    EXPECT_FALSE(TweenMgr::Scale(node, 1, 1).IsActive());
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    GameObject* other = GameObject::Create("Other");
    TweenMgr::LocalMoveX(node, 10, 1);
    // This tween has no object of its own, and a sequence has none either. SetTarget is what lets
    // a kill by object find them, so the count below is 3.
    TweenMgr::Float(0, 1, 1, [](float) {}).SetTarget(node);
    TweenMgr::NewSequence().AppendInterval(1).SetTarget(node);
    const TweenHandle survivor = TweenMgr::LocalMoveX(other, 10, 1);
    EXPECT_EQ(TweenMgr::Kill(node), 3);
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 1);
    EXPECT_EQ(TweenMgr::ActiveSequenceCount(), 0);
    EXPECT_TRUE(survivor.IsActive());
    // A second kill finds nothing left on that object, so it returns 0.
    EXPECT_EQ(TweenMgr::Kill(node), 0);
    // Killing with completion sets the final value immediately, and no update is needed for x to
    // be 10.
    TweenMgr::KillAll(true);
    EXPECT_EQ(other->Transform().LocalPosition().x, 10);
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
}

TEST_F(TweenTest, PoolsReserveGrowAndReuse) {
    TweenMgr::SetCapacity(200, 125);
    EXPECT_EQ(TweenMgr::TweenPoolSize(), 200);
    EXPECT_EQ(TweenMgr::SequencePoolSize(), 125);
    std::vector<TweenHandle> handles;
    handles.reserve(250);
    // The 250 tweens exceed the reserved 200, so the pool has to grow while handles to its earlier
    // slots are in use.
    for (int i = 0; i < 250; ++i) {
        handles.push_back(TweenMgr::Float(0, 1, 0.1f, [](float) {}));
    }
    EXPECT_EQ(TweenMgr::TweenPoolSize(), 250);
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 250);
    Step(1);
    EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
    // The finished tweens gave their slots back, so the second batch fits without further growth.
    for (int i = 0; i < 250; ++i) {
        TweenMgr::Float(0, 1, 0.1f, [](float) {});
    }
    EXPECT_EQ(TweenMgr::TweenPoolSize(), 250);
    // With 250 tweens active in 250 slots, every old handle now points at a slot in use again. It
    // must still report inactive.
    for (const TweenHandle& h : handles) {
        EXPECT_FALSE(h.IsActive());
    }
}

}  // namespace
