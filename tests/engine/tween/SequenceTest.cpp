// Sequences: the timeline over frames of every length, loops, kills from inside the timeline,
// the layout made by Append/Join/Insert/intervals, ownership of nested tweens, and the popup
// opening animation the screens use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenMgr.h"

namespace {

// The tween manager and the clock are global state, so both are reset before and after every test.
// The reset in TearDown also runs while the fixture's members still exist, which matters because
// callbacks made by Note hold a pointer to the fixture.
class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TweenMgr::Reset();
        Time::Reset();
    }
    void TearDown() override {
        TweenMgr::Reset();
        Time::Reset();
        // Some tests switch stderr logging off. Switching it on here restores it even when a
        // failed ASSERT leaves the test body early.
        Log::SetStderrEnabled(true);
    }
    // The scaled and the unscaled delta are the same, so it makes no difference here which clock a
    // sequence follows.
    static void Step(float dt) { TweenMgr::Update(dt, dt); }
    Vector3 Position() const { return node->Transform().LocalPosition(); }
    // The name is copied into the callback, while the event list is reached through the fixture.
    // The result can therefore outlive the call but not the test.
    std::function<void()> Note(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }
    // Steps until the sequence ends; returns the number of frames.
    static int RunToEnd(const SequenceHandle& sequence, float dt) {
        int frames = 0;
        // The cap turns a sequence that never ends into a failed check instead of a hang. The
        // shortest frame used, 1e-4 s over a 0.5 s timeline, needs only about 5000 frames.
        while (sequence.IsActive() && frames < 100000) {
            Step(dt);
            ++frames;
        }
        return frames;
    }

    Scene scene;
    // Members are initialised in declaration order, so the scene already exists when the node is
    // created. Keep the scene above it.
    GameObject* node = GameObject::Create("Node");
    std::vector<std::string> events;
};

// 0 .. 0.25 x to 10, 0.25 .. 0.5 y to 5; callbacks at 0.125, 0.25, 0.375 and at the end (0.5).
// The first callback moves y, which the second tween must take as its start.
struct Snapshot {
    // The position is the one the node had when the callback ran, not the one at the end of the
    // frame.
    std::string name;
    float x;
    float y;
};

TEST_F(SequenceTest, TimelineFiresInTimeOrderWithTheValuesOfEachMomentForAnyFrameLength) {
    struct Case {
        float dt;
        int frames;  // -1: not checked (the clock's rounding decides the last frame)
    };
    // A step of 0.125 is exact in binary and reaches 0.5 in 4 frames, 0.3 needs 2 and 2.0 needs 1.
    // The other two lengths add up rounding errors, so their last frame is not fixed.
    const Case cases[] = {{1e-4f, -1}, {0.125f, 4}, {1.0f / 60, -1}, {0.3f, 2}, {2.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        TweenMgr::Reset();
        node->Transform().SetLocalPosition({0, 0, 0});
        std::vector<Snapshot> seen;
        // The position is read when the returned callback fires. With the 2 s frame this proves
        // that the node is brought to each callback's moment even though the whole timeline runs
        // inside one update.
        const auto snap = [&](const std::string& name) {
            return [&seen, this, name] { seen.push_back({name, Position().x, Position().y}); };
        };
        const SequenceHandle sequence =
            TweenMgr::NewSequence()
                .Append(
                    TweenMgr::LocalMoveX(node, 10, 0.25f).SetEase(Ease::Linear).OnComplete(snap("x done")))
                .Append(TweenMgr::LocalMoveY(node, 5, 0.25f).SetEase(Ease::Linear).OnComplete(snap("y done")))
                .InsertCallback(0.125f,
                                [&, this] {
                                    // The snapshot is taken before y changes, so c1 records y = 0
                                    // and the later entries see the new value.
                                    snap("c1")();
                                    node->Transform().SetLocalPosition({Position().x, 1, 0});
                                })
                .InsertCallback(0.25f, snap("c2"))
                .InsertCallback(0.375f, snap("c3"))
                .AppendCallback(snap("end"))
                .OnComplete(snap("sequence done"));
        const int frames = RunToEnd(sequence, c.dt);
        if (c.frames >= 0) {
            EXPECT_EQ(frames, c.frames);
        }
        // At 0.125 s x is halfway, at 5. At 0.25 s the finished tween reports before the callback
        // inserted at that same time. The y tween then starts from the 1 set by c1, so at 0.375 s
        // it is halfway between 1 and 5, at 3.
        const std::vector<Snapshot> expected = {
            {"c1", 5, 0},      {"x done", 10, 1}, {"c2", 10, 1},           {"c3", 10, 3},
            {"y done", 10, 5}, {"end", 10, 5},    {"sequence done", 10, 5}};
        // A hard stop is needed here, because the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(seen[i].name, expected[i].name);
            EXPECT_NEAR(seen[i].x, expected[i].x, 1e-5) << expected[i].name;
            EXPECT_NEAR(seen[i].y, expected[i].y, 1e-5) << expected[i].name;
        }
        EXPECT_EQ(Position(), (Vector3{10, 5, 0}));
        EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
    }
}

TEST_F(SequenceTest, ZeroStepsOnlyStartTheTweensAtTimeZero) {
    TweenMgr::NewSequence()
        .Append(TweenMgr::LocalMoveX(node, 10, 0.25f).SetEase(Ease::Linear).OnStart(Note("x start")))
        .Append(TweenMgr::LocalMoveY(node, 10, 0.25f).OnStart(Note("y start")))
        .InsertCallback(0.125f, Note("c1"));
    Step(0);
    // The second zero step must not start the x tween again. The y tween starts at 0.25 s and c1
    // sits at 0.125 s, so neither has been reached yet.
    Step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"x start"}));
    EXPECT_EQ(Position(), (Vector3{0, 0, 0}));
    // The start was read by the zero step.
    node->Transform().SetLocalPosition({3, 0, 0});
    Step(0.125f);
    // Half of the 0.25 s has passed, so the captured start of 0 gives 5. A start read again from
    // the moved node would give 3 + 7 / 2 = 6.5.
    EXPECT_FLOAT_EQ(Position().x, 5);
}

TEST_F(SequenceTest, RestartLoopsGoBackToTheCapturedStarts) {
    int middle = 0;
    int loopEnds = 0;
    int completes = 0;
    TweenMgr::NewSequence()
        .Append(TweenMgr::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear))
        .Append(TweenMgr::LocalMoveY(node, 10, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { ++middle; })
        .SetLoops(2, LoopType::Restart)
        .OnStepComplete([&] { ++loopEnds; })
        .OnComplete([&] { ++completes; });
    // At 0.75 s the x tween is finished and the y tween is halfway.
    Step(0.75f);
    EXPECT_EQ(Position(), (Vector3{10, 5, 0}));
    // The clock reaches 1.25 s, which is 0.25 s into the second loop. x is halfway again, and y
    // has to be put back to its start although its tween has not begun in this loop.
    Step(0.5f);
    EXPECT_EQ(Position(), (Vector3{5, 0, 0}));
    // Not read again in the second loop: the captured start stands.
    node->Transform().SetLocalPosition({5, 100, 0});
    // Now 0.75 s into the second loop, y is halfway from the captured 0 to 10. Had the 100 been
    // taken as the start, it would be 55.
    Step(0.5f);
    EXPECT_EQ(Position(), (Vector3{10, 5, 0}));
    // This step runs past the end of the last loop. The surplus must not start a third one, so
    // each loop has fired its callback once and completion is reported once.
    Step(1);
    EXPECT_EQ(Position(), (Vector3{10, 10, 0}));
    EXPECT_EQ(middle, 2);
    EXPECT_EQ(loopEnds, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    const SequenceHandle sequence = TweenMgr::NewSequence()
                                        .Append(TweenMgr::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear))
                                        .Append(TweenMgr::LocalMoveY(node, 10, 0.5f).SetEase(Ease::Linear))
                                        .SetLoops(2, LoopType::Yoyo);
    // The running totals are 0.75, 1.25, 1.75 and 2.75 s. On the way back 1.25 s maps to timeline
    // position 0.75 and 1.75 s to 0.25, while 2.75 s is past the end and rests at the start.
    const float times[] = {0.75f, 0.5f, 0.5f, 1};
    const Vector3 expected[] = {{10, 5, 0}, {10, 5, 0}, {5, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        Step(times[i]);
        EXPECT_EQ(Position(), expected[i]) << i;
    }
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoCallbacksFireOnTheWayBackInReverseOrder) {
    TweenMgr::NewSequence()
        .AppendInterval(1)
        .InsertCallback(0.25f, Note("early"))
        .InsertCallback(0.75f, Note("late"))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete(Note("turn"))
        .OnComplete(Note("done"));
    // A single frame covers both directions. The backward pass meets 0.75 before 0.25, and the
    // step callback fires at each end of the timeline, the last time just before completion.
    Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "late", "turn", "late", "early", "turn", "done"}));
}

TEST_F(SequenceTest, EndlessSequenceSurvivesAHugeFrame) {
    int fired = 0;
    const SequenceHandle sequence = TweenMgr::NewSequence()
                                        .Append(TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear))
                                        .InsertCallback(0.5f, [&] { ++fired; })
                                        .SetLoops(-1);
    // A float can hold this value exactly, so the quarter second survives. The callback runs for a
    // capped number of loops only, but the position still follows the true phase, 0.25 of a loop,
    // which is x = 2.5.
    Step(1000000.25f);
    EXPECT_EQ(fired, TweenMgr::MAX_LOOP_TURNS_PER_STEP);
    EXPECT_TRUE(sequence.IsActive());
    EXPECT_FLOAT_EQ(Position().x, 2.5f);
    // The phase moves from 0.25 to 0.75 and passes the callback at 0.5 once, so normal counting
    // resumes after the capped frame.
    Step(0.5f);
    EXPECT_EQ(fired, TweenMgr::MAX_LOOP_TURNS_PER_STEP + 1);
    EXPECT_FLOAT_EQ(Position().x, 7.5f);
}

TEST_F(SequenceTest, EndingTheSequenceFromInsideItsTimeline) {
    struct Case {
        const char* name;
        bool complete;
        std::vector<std::string> events;
        float x;
    };
    // The end is requested at 0.125 s, a quarter of the way, so a plain kill leaves x at 2.5
    // although the frame lasts 2 s. Completing plays the rest of the timeline first, including c2
    // and the nested tween's own completion.
    const Case cases[] = {
        {"kill", false, {"c1", "sequence kill"}, 2.5f},
        {"complete", true, {"c1", "c2", "x done", "sequence complete", "sequence kill"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenMgr::Reset();
        events.clear();
        node->Transform().SetLocalPosition({0, 0, 0});
        // The handle is declared before the sequence is built because the callback captures it by
        // reference and needs the value assigned afterwards.
        SequenceHandle sequence;
        const TweenHandle move =
            TweenMgr::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear).OnComplete(Note("x done"));
        sequence = TweenMgr::NewSequence()
                       .Append(move)
                       .InsertCallback(0.125f,
                                       [&] {
                                           events.push_back("c1");
                                           sequence.Kill(c.complete);
                                           // The second call finds the sequence already ending and
                                           // must add nothing, which is why the kill event is
                                           // expected once.
                                           sequence.Kill(c.complete);
                                       })
                       .InsertCallback(0.25f, Note("c2"))
                       .OnComplete(Note("sequence complete"))
                       .OnKill(Note("sequence kill"));
        Step(2);
        EXPECT_EQ(events, c.events);
        EXPECT_FLOAT_EQ(Position().x, c.x);
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_FALSE(move.IsActive());
        EXPECT_EQ(TweenMgr::ActiveTweenCount(), 0);
        // Another update proves that nothing of the ended sequence is still scheduled.
        Step(1);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(SequenceTest, TweensMadeInsideTheTimelineStartOnTheNextUpdate) {
    GameObject* other = GameObject::Create("Other");
    TweenHandle made;
    TweenMgr::NewSequence().AppendInterval(0.25f).AppendCallback(
        [&] { made = TweenMgr::LocalMoveX(other, 10, 1).SetEase(Ease::Linear).OnStart(Note("made start")); });
    // The sequence uses 0.25 s of this frame, and the remaining 0.75 s are not handed to the tween
    // made by its callback. That tween has not even started, so no event is recorded.
    Step(1);
    EXPECT_TRUE(made.IsActive());
    EXPECT_TRUE(events.empty());
    // The first update the new tween takes part in gives it the full 0.5 s, hence x = 5.
    Step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"made start"}));
    EXPECT_FLOAT_EQ(other->Transform().LocalPosition().x, 5);
}

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayTheTimelineOut) {
    int frame = 0;
    std::vector<std::string> starts;
    // A tween of zero length still has a start, so it can mark a place on the timeline without
    // taking up any time. The frame number is read when that start fires.
    const auto starter = [&](const std::string& name) {
        return TweenMgr::Float(0, 1, 0, [](float) {}).OnStart([&, name] {
            starts.push_back(name + "@" + std::to_string(frame));
        });
    };
    const auto timed = [&](const std::string& name, float duration) {
        return TweenMgr::Float(0, 1, duration, [](float) {}).OnStart([&, name] {
            starts.push_back(name + "@" + std::to_string(frame));
        });
    };
    // The cursor that Append uses reaches 0.875 s after c. Inserting d at 0.25 s does not lengthen
    // the timeline, and the following Join goes by the start of d, not of c. The prepended
    // interval then shifts all of it and brings the length to 1 s.
    const SequenceHandle sequence = TweenMgr::NewSequence()
                                        .Append(timed("a", 0.5f))    // 0 .. 0.5
                                        .Join(timed("b", 0.25f))     // 0 .. 0.25
                                        .AppendInterval(0.25f)       // to 0.75
                                        .Append(timed("c", 0.125f))  // 0.75 .. 0.875
                                        .Insert(0.25f, timed("d", 0.25f))
                                        .Join(starter("e"))        // with d
                                        .PrependInterval(0.125f);  // everything 0.125 later
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    while (sequence.IsActive()) {
        // The counter goes up before the step, so frame n is the one that ends at n * 0.125 s.
        // After the shift d starts at 0.375 s, the very end of frame 3, and a start that falls on
        // a frame's end belongs to that frame. In the same way c starts at 0.875 s, in frame 7.
        ++frame;
        Step(0.125f);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"a@1", "b@1", "d@3", "e@3", "c@7"}));
    EXPECT_EQ(frame, 8);
}

TEST_F(SequenceTest, NestedDelayBecomesItsPlaceAndEndlessLoopsPlayOnce) {
    Log::SetStderrEnabled(false);
    const SequenceHandle sequence =
        TweenMgr::NewSequence().Insert(0, TweenMgr::LocalMoveX(node, 10, 0.25f).SetDelay(0.5f).SetLoops(-1));
    // The delay of 0.5 s and one play of 0.25 s count towards the length, while the endless loop
    // setting does not.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.75f);
    // The clock stands exactly where the delay ends, so the tween is at its start value.
    Step(0.5f);
    EXPECT_EQ(Position().x, 0);
    Step(0.5f);
    EXPECT_EQ(Position().x, 10);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, NestedTweensBelongToTheirSequence) {
    int warnings = 0;
    // The sink counts warnings only, and the previous one is kept so that it can be put back.
    const Log::Sink previous = Log::SetSink(
        [&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning ? 1 : 0; });
    Log::SetStderrEnabled(false);
    const TweenHandle move = TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear);
    const SequenceHandle sequence = TweenMgr::NewSequence().Append(move);
    const SequenceHandle second = TweenMgr::NewSequence().Append(move);
    // A tween can belong to one sequence only, so the second sequence stays empty and the first
    // keeps the tween.
    EXPECT_EQ(second.Duration(), 0);
    // Kill, Pause and SetDelay on a nested tween are refused with no effect on it. The position of
    // 5 after half a second shows that it was neither paused nor delayed.
    move.Kill();
    move.Pause();
    move.SetDelay(3);
    EXPECT_TRUE(move.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(Position().x, 5);
    // Building stops once the sequence has started.
    sequence.AppendInterval(5).Append(TweenMgr::LocalMoveY(node, 1, 1));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1);
    // Six calls were refused by now: the second Append, the three on the nested handle and the two
    // late building calls. The check asks for at least five warnings.
    EXPECT_GE(warnings, 5);
    // Ending the owner is what ends the nested tween, so its handle goes dead together with the
    // sequence.
    sequence.Kill();
    EXPECT_FALSE(move.IsActive());
    // The sink captures a local counter by reference, so it must be removed before this function
    // returns.
    Log::SetSink(previous);
}

TEST_F(SequenceTest, SequenceEaseShapesItsTime) {
    TweenMgr::NewSequence()
        .Append(TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    // The ease is applied to the time of the whole sequence: 0.5 becomes 0.25, and the linear
    // tween inside shows 2.5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(Position().x, 2.5f);
    Step(0.5f);
    EXPECT_EQ(Position().x, 10);
}

TEST_F(SequenceTest, ADeadNestedTargetOnlyCutsItsOwnTween) {
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* doomedBeforeItsTurn = GameObject::Create("DoomedBeforeItsTurn");
    GameObject* released = GameObject::Create("Released");
    const SequenceHandle sequence = TweenMgr::NewSequence()
                                        .Append(TweenMgr::LocalMoveX(doomed, 10, 0.5f).SetEase(Ease::Linear))
                                        .Join(TweenMgr::LocalMoveX(released, 10, 0.5f).SetEase(Ease::Linear))
                                        .Join(TweenMgr::LocalMoveX(node, 10, 0.5f).SetEase(Ease::Linear))
                                        .Append(TweenMgr::LocalMoveY(doomedBeforeItsTurn, 10, 0.25f))
                                        .AppendCallback(Note("end"));
    // Three of the tweens are halfway by now, while the one for the last object has not read its
    // start yet. This covers a target lost in mid-play as well as one lost before its turn.
    Step(0.25f);
    // Freed memory: the sequence must neither read nor write these objects again.
    Object::Destroy(doomed);
    Object::Destroy(doomedBeforeItsTurn);
    scene.FlushDestroyed();
    // Killing by a target that only a nested tween has stops that tween, not the sequence.
    EXPECT_EQ(TweenMgr::Kill(released), 0);
    // The rest of the timeline runs in one step. The callback at its end and the surviving tween
    // must be unaffected by the ones that were cut.
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"end"}));
    EXPECT_FLOAT_EQ(released->Transform().LocalPosition().x, 5);
    EXPECT_EQ(Position().x, 10);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileTheGameClockIsStopped) {
    TweenMgr::NewSequence().Append(TweenMgr::LocalMoveX(node, 10, 1).SetEase(Ease::Linear)).SetUpdate(true);
    // The first argument is the scaled delta and the second the unscaled one, so only a sequence
    // set to unscaled time moves here.
    TweenMgr::Update(0, 0.5f);
    EXPECT_FLOAT_EQ(Position().x, 5);
}

TEST_F(SequenceTest, CountUpThenPause) {
    int shown = 10;
    const SequenceHandle sequence =
        TweenMgr::NewSequence()
            .Append(TweenMgr::To(
                        nullptr, [&] { return shown; }, [&](int v) { shown = v; }, 50, 0.3f)
                        .SetEase(Ease::Linear))
            .AppendInterval(0.2f)
            .OnComplete(Note("done"));
    Step(0.15f);
    EXPECT_EQ(shown, 30);
    // The clock is at 0.35 s, past the count but inside the interval that lasts until 0.5 s. The
    // number must hold at 50, and completion has to wait for the next step.
    Step(0.2f);
    EXPECT_EQ(shown, 50);
    EXPECT_TRUE(events.empty());
    Step(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, PopupOpeningAnimation) {
    // The panel grows from 0.7 with an overshoot while the backdrop fades in, both over 0.5 s; the
    // glow turns a full circle every 10 s for ever.
    GameObject* panel = GameObject::Create("IMG_Panel");
    GameObject* glow = GameObject::Create("IMG_Glow");
    Color backdrop{0.043f, 0.047f, 0.086f, 0};
    const Color finalColor = backdrop.WithAlpha(0.9f);
    panel->Transform().SetLocalScale({0.7f, 0.7f, 1});
    int completes = 0;
    TweenMgr::NewSequence()
        .Append(TweenMgr::Scale(panel, 1, 0.5f).SetEase(Ease::OutBack))
        .Join(TweenMgr::To(
                  nullptr, [&] { return backdrop; }, [&](Color c) { backdrop = c; }, finalColor, 0.5f)
                  .SetEase(Ease::Linear))
        .OnComplete([&] { ++completes; });
    glow->Transform().SetLocalRotation(0);
    TweenMgr::LocalRotate(glow, 360, 10).SetEase(Ease::Linear).SetLoops(-1);
    float largest = 0;
    // The 60 frames make one second, twice the length of the popup, so its final values must also
    // hold after the sequence has ended.
    for (int frame = 0; frame < 60; ++frame) {
        Step(1.0f / 60);
        largest = std::max(largest, panel->Transform().LocalScale().x);
        // Frame 14 is the fifteenth step, so 0.25 s have passed and the linear fade is halfway to
        // 0.9.
        if (frame == 14) {
            EXPECT_NEAR(backdrop.a, 0.45f, 1e-4);
        }
    }
    // The overshoot is about a tenth of the distance travelled, here 0.3, which puts the peak near
    // 1.03. The limit leaves room for frames that miss the exact peak.
    EXPECT_GT(largest, 1.02f);
    EXPECT_EQ(panel->Transform().LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(backdrop, finalColor);
    EXPECT_EQ(completes, 1);
    // One second of a ten-second turn is 360 / 10 = 36 degrees.
    EXPECT_NEAR(glow->Transform().LocalRotation(), 36, 1e-3);
}

}  // namespace
