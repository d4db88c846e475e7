// The CPU particle system on the fixed clock: burst timing across short and long frames,
// lifetimes, one-shot and looping cycles, stopping, shapes, gravity, random ranges, the
// lifetime look and the enable hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Angles.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Length of a short frame in seconds. The frame counts in the tests follow from it: 60 frames are
// 1 s, 72 are 1.2 s.
constexpr double FRAME = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
protected:
    // Time is global, so it is reset on both sides of a test; otherwise a clock or time scale
    // changed by one test would reach the next.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // A seeded system that emits only what a test asks for; particles live long unless told.
    ParticleSystem* MakeSystem(const char* name = "Effect", GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        auto* system = object->AddComponent<ParticleSystem>();
        // All systems made here share one seed, so two that are configured alike draw the same
        // random values. Several tests compare systems on that basis.
        system->SetRandomSeed(7);
        // With play on awake left on, the first Frame would start emission by itself and spoil the
        // tests that only call Emit.
        system->Main().playOnAwake = false;
        // Longer than the run of any test that keeps it, so a particle count there shows what was
        // emitted, undisturbed by deaths.
        system->Main().startLifetime = 10;
        system->Emission().rateOverTime = 0;
        return system;
    }
    // Advances the clock first and then runs the scene's phases, with destroyed objects removed
    // last. Frame(0) therefore moves no time but still flushes an object that was just passed to
    // Destroy.
    void Frame(double dt) {
        Time::BeginFrame(dt);
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunRoutines();
        scene.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame(FRAME);
        }
    }

    // A fresh scene for each test, since gtest builds a new fixture every time. It is torn down
    // after TearDown has reset the clock.
    Scene scene;
};

float AngleFromUp(Vector2 v, float axisDegrees) {
    // The signed angle of v measured from +y turned counter-clockwise by axisDegrees.
    const float a = RadiansToDegrees(std::atan2(-v.x, v.y)) - axisDegrees;
    // Wraps the difference into -180 to 180, so the caller can take its absolute value. A
    // direction at -170 against an axis at 30 gives -200, which becomes 160.
    return std::remainder(a, 360.0f);
}

// ---- Bursts and emission timing -------------------------------------------------------------

struct FramePlan {
    const char* name;
    // Length of each successive frame in seconds. Only their sum should decide expectedCount, not
    // how the time is cut up.
    std::vector<double> frames;
    int expectedCount;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesWhateverTheFrameLengths) {
    // 27, 33 and 72 short frames are 0.45, 0.55 and 1.2 s, the same moments the long frames reach.
    // The early and late plans stop 0.05 s to either side of the burst at 0.5, so rounding in the
    // clock cannot decide the result.
    const std::vector<FramePlan> plans = {
        {"short frames before the first burst", std::vector<double>(27, FRAME), 0},
        {"short frames past the first burst", std::vector<double>(33, FRAME), 10},
        {"short frames past both bursts", std::vector<double>(72, FRAME), 15},
        {"one frame before the first burst", {0.45}, 0},
        {"one frame past the first burst", {0.55}, 10},
        {"one long frame past both bursts", {1.2}, 15},
        {"two uneven frames", {0.3, 0.9}, 15},
    };
    for (const FramePlan& plan : plans) {
        SCOPED_TRACE(plan.name);
        ParticleSystem* system = MakeSystem();
        // Longer than the longest plan, so the looping system does not begin a second cycle and
        // fire again.
        system->Main().duration = 2;
        // A burst is written as time, count, cycles and repeat interval: ten particles at 0.5 s
        // and five at 1 s, once each.
        system->Emission().bursts = {{0.5f, 10, 1, 0.01f}, {1.0f, 5, 1, 0.01f}};
        system->Play();
        for (double dt : plan.frames) {
            Frame(dt);
        }
        EXPECT_EQ(system->ParticleCount(), plan.expectedCount);
        Object::Destroy(system->GetGameObject());
        // Destroy only marks the object. This empty frame removes it before the next plan builds
        // its own.
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, OneLongFrameAgesEachBurstFromItsOwnTime) {
    ParticleSystem* system = MakeSystem();
    system->Main().duration = 2;
    system->Emission().bursts = {{0.5f, 10, 1, 0.01f}, {1.0f, 5, 1, 0.01f}};
    system->Play();
    Frame(1.2);
    ASSERT_EQ(system->ParticleCount(), 15);
    int fromFirst = 0;
    int fromSecond = 0;
    for (const ParticleSystem::Particle& p : system->Particles()) {
        // A particle is aged from its burst and not from the start of the frame. At 1.2 s the
        // burst of 0.5 is 0.7 s old and has 9.3 s left; the one of 1.0 is 0.2 s old and has 9.8 s
        // left.
        if (std::abs(p.remainingLifetime - (10 - 0.7f)) < 1e-3f) {
            ++fromFirst;
        } else if (std::abs(p.remainingLifetime - (10 - 0.2f)) < 1e-3f) {
            ++fromSecond;
        }
    }
    EXPECT_EQ(fromFirst, 10);
    EXPECT_EQ(fromSecond, 5);
}

TEST_F(ParticleSystemTest, OneLongFrameLandsParticlesWhereShortFramesDo) {
    // Both systems go through the same settings and the same seed, so any difference in the result
    // comes from the frame lengths. Play comes last, once everything is set.
    auto configure = [](ParticleSystem* system) {
        system->Main().duration = 2;
        system->Main().startSpeed = ParticleRange::Between(100, 200);
        system->Main().gravityModifier = 300;
        system->Shape().angle = 30;
        system->Shape().radius = 5;
        system->Emission().bursts = {{0.1f, 20, 1, 0.01f}, {0.7f, 20, 1, 0.01f}};
        system->Play();
    };
    ParticleSystem* stepped = MakeSystem("Stepped");
    configure(stepped);
    Frames(72);
    // A copy, because the stepped system is still in the scene and moves on by another 1.2 s when
    // the jumped one gets its long frame.
    const std::vector<ParticleSystem::Particle> expected = stepped->Particles();

    ParticleSystem* jumped = MakeSystem("Jumped");
    configure(jumped);
    Frame(1.2);
    const std::vector<ParticleSystem::Particle>& actual = jumped->Particles();
    ASSERT_EQ(actual.size(), 40u);
    ASSERT_EQ(expected.size(), actual.size());
    // Comparing by index relies on both runs emitting in the same order with the same random
    // draws. The sizes were asserted above so that neither index can run past its end.
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].position.x, expected[i].position.x, 0.05f) << i;
        EXPECT_NEAR(actual[i].position.y, expected[i].position.y, 0.05f) << i;
        EXPECT_NEAR(actual[i].velocity.y, expected[i].velocity.y, 0.05f) << i;
    }
}

TEST_F(ParticleSystemTest, BurstCyclesRepeatAtTheirInterval) {
    ParticleSystem* system = MakeSystem();
    system->Main().duration = 3;
    // Four particles, three times, 0.2 s apart: the cycles fall at 0.1, 0.3 and 0.5. The frames
    // below end at 0.2, 0.4 and 1.4 s, inside the duration of 3, so the total stops at 12.
    system->Emission().bursts = {{0.1f, 4, 3, 0.2f}};
    system->Play();
    Frame(0.2);  // the cycle at 0.1
    EXPECT_EQ(system->ParticleCount(), 4);
    Frame(0.2);  // the cycle at 0.3
    EXPECT_EQ(system->ParticleCount(), 8);
    Frame(1.0);  // the cycle at 0.5, then no more
    EXPECT_EQ(system->ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, RateOverTimeCarriesFractionsAcrossFramesAndCycles) {
    for (const bool longFrame : {false, true}) {
        SCOPED_TRACE(longFrame ? "one long frame" : "short frames");
        ParticleSystem* system = MakeSystem();
        system->Main().duration = 1;
        // A short frame is worth 20 / 60, about a third of a particle, so dropping the fraction
        // each frame would emit nothing at all. Over 2.5 s the rate gives 50, and the run crosses
        // two cycle ends, where the fraction must survive too.
        system->Emission().rateOverTime = 20;
        system->Play();
        if (longFrame) {
            Frame(2.5);
        } else {
            Frames(150);
        }
        EXPECT_NEAR(system->ParticleCount(), 50, 1);
        Object::Destroy(system->GetGameObject());
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheFirstCycleBack) {
    ParticleSystem* system = MakeSystem();
    system->Main().startDelay = 0.5f;
    system->Emission().bursts = {{0, 4, 1, 0.01f}};
    system->Play();
    Frame(0.45);
    EXPECT_EQ(system->ParticleCount(), 0);
    // Nothing has been emitted yet, but a system waiting out its delay counts as alive.
    EXPECT_TRUE(system->IsAlive());
    Frame(0.1);
    ASSERT_EQ(system->ParticleCount(), 4);
    // The clock stands at 0.55 s, so the burst held back to 0.5 s is 0.05 s old.
    EXPECT_NEAR(system->Particles()[0].remainingLifetime, 10 - 0.05f, 1e-3f);
}

// ---- Lifetimes, cycles and stopping -----------------------------------------------------------

TEST_F(ParticleSystemTest, LifetimeEndsEveryParticle) {
    ParticleSystem* system = MakeSystem();
    // The three checkpoints follow from this range: at 0.4 s nobody has died, at 0.9 s some have,
    // and at 1.01 s nobody can be left.
    system->Main().startLifetime = ParticleRange::Between(0.5f, 1.0f);
    system->Emission().bursts = {{0, 50, 1, 0.01f}};
    system->Play();
    Frame(0.4);
    EXPECT_EQ(system->ParticleCount(), 50);
    int previous = system->ParticleCount();
    for (int i = 0; i < 30; ++i) {  // up to 0.9 s
        Frame(FRAME);
        EXPECT_LE(system->ParticleCount(), previous);
        previous = system->ParticleCount();
        for (const ParticleSystem::Particle& p : system->Particles()) {
            // A particle whose time has run out is removed in that same frame, so a reader never
            // meets one with zero or less remaining.
            ASSERT_GT(p.remainingLifetime, 0);
        }
    }
    EXPECT_GT(previous, 0);
    EXPECT_LT(previous, 50);
    Frame(0.11);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotEndsAfterItsLastParticleWhileLoopingGoesOn) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "one-shot");
        ParticleSystem* system = MakeSystem();
        system->Main().duration = 1;
        system->Main().loop = loop;
        // Shorter than the cycle, which leaves a gap with no particles while the system is still
        // running.
        system->Main().startLifetime = 0.5f;
        system->Emission().bursts = {{0, 3, 1, 0.01f}};
        system->Play();
        Frame(0.25);
        EXPECT_EQ(system->ParticleCount(), 3);
        EXPECT_TRUE(system->IsPlaying());
        Frame(0.5);  // the first burst has died, the cycle still runs
        EXPECT_EQ(system->ParticleCount(), 0);
        EXPECT_TRUE(system->IsAlive());
        // The clock reaches 1.1 s, past the end of the cycle. The one-shot has nothing left to
        // emit or to age and is over, while the looping system has fired its second burst at 1.0 s
        // and shows three particles again.
        Frame(0.35);
        EXPECT_EQ(system->IsEmitting(), loop);
        EXPECT_EQ(system->IsAlive(), loop);
        EXPECT_EQ(system->IsPlaying(), loop);
        EXPECT_EQ(system->ParticleCount(), loop ? 3 : 0);
        Object::Destroy(system->GetGameObject());
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, LoopingFiresItsBurstEveryCycleEvenInOneFrame) {
    for (const bool longFrame : {false, true}) {
        SCOPED_TRACE(longFrame ? "one long frame" : "short frames");
        ParticleSystem* system = MakeSystem();
        // Looping is on by default and is left so. The long frame of 3.25 s and the 195 short ones
        // both pass three cycle ends, and a long frame must not skip the bursts in between.
        system->Main().duration = 1;
        system->Emission().bursts = {{0, 3, 1, 0.01f}};
        system->Play();
        if (longFrame) {
            Frame(3.25);
        } else {
            Frames(195);
        }
        EXPECT_EQ(system->ParticleCount(), 12);  // cycles starting at 0, 1, 2 and 3
        Object::Destroy(system->GetGameObject());
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndStopWithClearRemovesThem) {
    ParticleSystem* system = MakeSystem();
    system->Main().startLifetime = 1;
    system->Emission().rateOverTime = 30;
    system->Play();
    Frames(30);
    const int alive = system->ParticleCount();
    // 30 particles a second for half a second give 15; the tolerance covers one that falls on the
    // edge of a frame.
    EXPECT_NEAR(alive, 15, 1);

    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    // Another 0.67 s: the oldest particles would now be 1.17 s old and have died at 1 s, while the
    // youngest are about 0.67 s old and remain. The next 30 frames outlast those as well.
    Frames(40);
    EXPECT_GT(system->ParticleCount(), 0);
    EXPECT_LT(system->ParticleCount(), alive);  // no new ones, the oldest died
    Frames(30);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    Frames(30);
    ASSERT_GT(system->ParticleCount(), 0);
    // With true, the particles go at once, without waiting for a frame, and an empty stopped
    // system is no longer alive.
    system->Stop(true);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, PlayAfterStopStartsANewCycle) {
    ParticleSystem* system = MakeSystem();
    system->Main().loop = false;
    system->Emission().bursts = {{0, 2, 1, 0.01f}};
    system->Play();
    Frame(0.1);
    system->Play();  // already emitting: nothing changes
    Frame(0.1);
    EXPECT_EQ(system->ParticleCount(), 2);
    system->Stop();
    system->Play();
    Frame(0.1);
    // The two earlier particles survive the plain Stop, and the new cycle fires its burst again.
    // Playback time counts from the latest effective Play, so it reads 0.1 and not 0.3.
    EXPECT_EQ(system->ParticleCount(), 4);
    EXPECT_NEAR(system->PlaybackTime(), 0.1f, 1e-4f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* system = MakeSystem();
    system->Main().maxParticles = 25;
    // Emit works without Play and obeys the cap: 40 are asked for and 25 appear.
    system->Emit(40);
    EXPECT_EQ(system->ParticleCount(), 25);
    system->Emission().bursts = {{0, 100, 1, 0.01f}};
    system->Play();
    Frame(0.1);
    // The burst of 100 finds no free place, and the particles already alive are kept within the
    // same cap.
    EXPECT_EQ(system->ParticleCount(), 25);
}

// ---- Shapes, gravity and space -------------------------------------------------------------------

struct ConeCase {
    // Largest lean from the axis to either side, in degrees.
    float angle;
    float radius;
    // Turn of the node in degrees, counter-clockwise.
    float nodeRotation;
    ParticleSystem::SimulationSpace space;
};

TEST_F(ParticleSystemTest, ConeAngleBoundsEveryDirection) {
    // The rows cover a point source, a wide base, turned nodes in world space and a nearly closed
    // cone.
    const std::vector<ConeCase> cases = {
        {20, 0, 0, ParticleSystem::SimulationSpace::Local},
        {20, 15, 0, ParticleSystem::SimulationSpace::Local},
        {8, 5, 30, ParticleSystem::SimulationSpace::World},
        {45, 10, -90, ParticleSystem::SimulationSpace::World},
        {0.05f, 10, 0, ParticleSystem::SimulationSpace::Local},
    };
    for (const ConeCase& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + " radius " + std::to_string(c.radius) +
                     " rotation " + std::to_string(c.nodeRotation));
        ParticleSystem* system = MakeSystem();
        system->Transform().SetLocalPosition({40, -30, 0});
        system->Transform().SetLocalRotation(c.nodeRotation);
        system->Main().simulationSpace = c.space;
        system->Shape().angle = c.angle;
        system->Shape().radius = c.radius;
        system->Emit(300);
        const bool world = c.space == ParticleSystem::SimulationSpace::World;
        // Local particles are stored in the node's own space, so its position and turn do not show
        // in them. World particles carry both, and the axis and origin have to be taken from the
        // node.
        const float axis = world ? c.nodeRotation : 0;
        const Vector2 origin = world ? Vector2{40, -30} : Vector2{0, 0};
        float widest = 0;
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const float off = AngleFromUp(p.velocity, axis);
            ASSERT_LE(std::abs(off), c.angle + 1e-3f);
            widest = std::max(widest, std::abs(off));
            // MakeSystem leaves the start speed at its default of 100, and the cone may change
            // only the direction.
            EXPECT_NEAR(p.velocity.Length(), 100, 1e-3f);
            EXPECT_LE((p.position - origin).Length(), c.radius + 1e-3f);
            // Checked in local space only, where the middle of the base is x = 0. With a radius of
            // 0 or a particle in the very middle there is no side to lean to.
            if (!world && c.radius > 0 && std::abs(p.position.x) > 1e-3f) {
                // Particles lean away from the middle of the base.
                EXPECT_GE(p.position.x * p.velocity.x, 0);
            }
        }
        // The bound alone would also pass if every particle flew straight along the axis. With 300
        // samples the widest one must come within a tenth of the edge.
        EXPECT_GT(widest, c.angle * 0.9f);
        Object::Destroy(system->GetGameObject());
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, CircleSendsParticlesOutwardsWithinItsArc) {
    ParticleSystem* system = MakeSystem();
    system->Shape().shapeType = ParticleSystem::ShapeType::Circle;
    system->Shape().radius = 30;
    system->Shape().radiusThickness = 0;  // the rim only
    // The arc opens from +x towards +y, so 90 degrees leave only the quarter where both
    // coordinates are positive. The small negative allowance below is for rounding.
    system->Shape().arc = 90;
    system->Emit(200);
    for (const ParticleSystem::Particle& p : system->Particles()) {
        EXPECT_NEAR(p.position.Length(), 30, 1e-3f);
        EXPECT_GE(p.position.x, -1e-3f);
        EXPECT_GE(p.position.y, -1e-3f);
        // The cross product of position and velocity is zero when the two are parallel.
        EXPECT_NEAR(p.velocity.x * p.position.y - p.velocity.y * p.position.x, 0, 1e-2f);  // radial
    }
}

TEST_F(ParticleSystemTest, BoxEdgeStartsOnTheOutline) {
    ParticleSystem* system = MakeSystem();
    system->Shape().shapeType = ParticleSystem::ShapeType::BoxEdge;
    // The box is centred on the node, so its sides lie at x = 100 and -100 and its top and bottom
    // at y = 20 and -20.
    system->Shape().boxSize = {200, 40};
    system->Emit(200);
    for (const ParticleSystem::Particle& p : system->Particles()) {
        const bool onSide =
            std::abs(std::abs(p.position.x) - 100) < 1e-3f && std::abs(p.position.y) <= 20.001f;
        const bool onTopOrBottom =
            std::abs(std::abs(p.position.y) - 20) < 1e-3f && std::abs(p.position.x) <= 100.001f;
        EXPECT_TRUE(onSide || onTopOrBottom) << p.position.x << ", " << p.position.y;
        // A box does not spread its particles; they all leave along +y wherever they start on the
        // outline.
        EXPECT_NEAR(p.velocity.x, 0, 1e-4f);
        EXPECT_GT(p.velocity.y, 0);
    }
}

// A node transform and a space under which the fall on the screen must come out the same.
struct GravityCase {
    const char* name;
    float rotation;
    float scale;
    ParticleSystem::SimulationSpace space;
};

TEST_F(ParticleSystemTest, GravityPullsDownTheScreenWhateverTheNodeTransform) {
    const std::vector<GravityCase> cases = {
        {"plain local", 0, 1, ParticleSystem::SimulationSpace::Local},
        {"turned local", 90, 1, ParticleSystem::SimulationSpace::Local},
        {"scaled local", 30, 2, ParticleSystem::SimulationSpace::Local},
        {"turned world", 90, 1, ParticleSystem::SimulationSpace::World},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = MakeSystem();
        system->Transform().SetLocalRotation(c.rotation);
        system->Transform().SetLocalScale({c.scale, c.scale, 1});
        system->Main().simulationSpace = c.space;
        // No start speed and no shape, so gravity is the only thing that moves the particle.
        system->Main().startSpeed = 0;
        system->Main().gravityModifier = 100;
        system->Shape().enabled = false;
        system->Emit(1);
        // The node does not move during the case, so one matrix serves for the start and the end.
        const Matrix2D toWorld = system->Transform().LocalToWorld();
        const bool local = c.space == ParticleSystem::SimulationSpace::Local;
        // Local positions are mapped to world space before comparing, because a turned or scaled
        // node would otherwise show the fall in another direction or length.
        const Vector2 start =
            local ? toWorld.Apply(system->Particles()[0].position) : system->Particles()[0].position;
        Frames(60);
        const ParticleSystem::Particle& p = system->Particles()[0];
        const Vector2 end = local ? toWorld.Apply(p.position) : p.position;
        // A velocity is a direction, so it goes through ApplyVector, where a position goes through
        // Apply.
        const Vector2 velocity = local ? toWorld.ApplyVector(p.velocity) : p.velocity;
        EXPECT_NEAR(end.x - start.x, 0, 1e-2f);
        // After 1 s at 100 the fall is 50. Adding velocity once per frame would end near -50.8 or
        // -49.2, depending on the order of the steps, so the tolerance demands a motion that is
        // exact within each frame.
        EXPECT_NEAR(end.y - start.y, -50, 1e-2f);  // one half of g t squared
        EXPECT_NEAR(velocity.y, -100, 1e-2f);
        Object::Destroy(system->GetGameObject());
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheNodeAndWorldParticlesStayPut) {
    ParticleSystem* local = MakeSystem("Local");
    ParticleSystem* world = MakeSystem("World");
    world->Main().simulationSpace = ParticleSystem::SimulationSpace::World;
    for (ParticleSystem* system : {local, world}) {
        system->Main().startSpeed = 0;
        system->Shape().enabled = false;
        system->Emit(1);
        // Moved only after Emit. The world particle was fixed at the old place, while the local
        // one is stored relative to the node and is carried along to 100.
        system->Transform().SetLocalPosition({100, 0, 0});
    }
    Frames(2);
    EXPECT_NEAR(local->Transform().LocalToWorld().Apply(local->Particles()[0].position).x, 100, 1e-3f);
    EXPECT_NEAR(world->Particles()[0].position.x, 0, 1e-3f);
}

TEST_F(ParticleSystemTest, DragAndSpeedLimitSlowParticles) {
    ParticleSystem* system = MakeSystem();
    system->Main().startSpeed = 1000;
    system->Shape().enabled = false;
    system->LimitVelocity().enabled = true;
    system->LimitVelocity().drag = 2;
    system->Emit(1);
    Frame(0.5);
    // Drag works as exponential decay: 2 per second over 0.5 s leaves a factor of exp(-1), so 1000
    // falls to about 368.
    EXPECT_NEAR(system->Particles()[0].velocity.y, 1000 * std::exp(-1.0f), 1);
    system->LimitVelocity().speedLimit = 50;
    Frame(FRAME);
    // The limit holds after a single short frame; the speed is not eased down towards 50.
    EXPECT_NEAR(system->Particles()[0].velocity.Length(), 50, 1e-3f);
}

// ---- Random ranges and the lifetime look -----------------------------------------------------

TEST_F(ParticleSystemTest, RandomRangesStayWithinTheirBoundsAndSpreadAcrossThem) {
    ParticleSystem* system = MakeSystem();
    system->Main().startLifetime = ParticleRange::Between(2, 1);  // either order works
    system->Main().startSpeed = ParticleRange::Between(50, 100);
    system->Main().startSize = ParticleRange::Between(5, 7);
    system->Main().startRotation = ParticleRange::Between(-30, 30);
    system->Main().startColor = ParticleColorRange::Between({1, 0, 0, 1}, {0, 0, 1, 0.5f});
    system->Emit(500);
    // Each low starts above and each high below any value in range, so the first particle replaces
    // them all.
    float lowSpeed = 1e9f;
    float highSpeed = 0;
    float lowLife = 1e9f;
    float highLife = 0;
    for (const ParticleSystem::Particle& p : system->Particles()) {
        ASSERT_GE(p.startLifetime, 1);
        ASSERT_LE(p.startLifetime, 2);
        const float speed = p.velocity.Length();
        // The speed is worked back from the velocity vector, so it needs a little slack that the
        // stored values above and below do not.
        ASSERT_GE(speed, 50 - 1e-3f);
        ASSERT_LE(speed, 100 + 1e-3f);
        ASSERT_GE(p.startSize, 5);
        ASSERT_LE(p.startSize, 7);
        ASSERT_GE(p.rotation, -30);
        ASSERT_LE(p.rotation, 30);
        // On the line between the two colours.
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 1, 1e-5f);
        EXPECT_EQ(p.startColor.g, 0);
        // One random factor moves all channels together: a blue of 0.4 goes with a red of 0.6 and
        // an alpha of 0.8. Separate draws for each channel would leave the line.
        EXPECT_NEAR(p.startColor.a, 1 - 0.5f * p.startColor.b, 1e-5f);
        lowSpeed = std::min(lowSpeed, speed);
        highSpeed = std::max(highSpeed, speed);
        lowLife = std::min(lowLife, p.startLifetime);
        highLife = std::max(highLife, p.startLifetime);
    }
    // Staying in bounds is not enough, the draws must also reach the outer tenth at both ends. The
    // seed is fixed, so the 500 draws are the same on every run.
    EXPECT_LT(lowSpeed, 55);
    EXPECT_GT(highSpeed, 95);
    EXPECT_LT(lowLife, 1.1f);
    EXPECT_GT(highLife, 1.9f);
}

TEST_F(ParticleSystemTest, FixedSeedRepeatsEveryPlayAndAutoSeedsDiffer) {
    auto burst = [](ParticleSystem* system) {
        system->Main().startSpeed = ParticleRange::Between(0, 100);
        system->Emission().bursts = {{0, 5, 1, 0.01f}};
        system->Play();
    };
    ParticleSystem* first = MakeSystem("First");
    ParticleSystem* second = MakeSystem("Second");
    burst(first);
    burst(second);
    Frame(FRAME);
    // A copy, because stopping with clear below empties the live list.
    const std::vector<ParticleSystem::Particle> firstPlay = first->Particles();
    ASSERT_EQ(firstPlay.size(), 5u);
    for (std::size_t i = 0; i < firstPlay.size(); ++i) {
        EXPECT_EQ(firstPlay[i].position, second->Particles()[i].position);
    }
    first->Stop(true);
    // Play restarts the random sequence from the seed, so the second play repeats the first
    // instead of continuing it.
    first->Play();
    Frame(FRAME);
    for (std::size_t i = 0; i < firstPlay.size(); ++i) {
        EXPECT_EQ(firstPlay[i].velocity, first->Particles()[i].velocity);
    }

    ParticleSystem* autoA = MakeSystem("AutoA");
    ParticleSystem* autoB = MakeSystem("AutoB");
    // Overrides the fixed seed from MakeSystem, and does so before Play, where the seed takes
    // effect.
    autoA->SetUseAutoRandomSeed(true);
    autoB->SetUseAutoRandomSeed(true);
    burst(autoA);
    burst(autoB);
    Frame(FRAME);
    EXPECT_NE(autoA->Particles()[0].velocity, autoB->Particles()[0].velocity);
}

TEST_F(ParticleSystemTest, LifetimeFadesAndShrinksParticles) {
    ParticleSystem* system = MakeSystem();
    system->Main().startLifetime = 2;
    system->Main().startSize = 10;
    system->Main().startColor = Color{1, 0.5f, 0, 1};
    system->SizeOverLifetime().enabled = true;
    system->SizeOverLifetime().startFactor = 1;
    system->SizeOverLifetime().endFactor = 0;
    system->ColorOverLifetime().enabled = true;
    // White throughout, so only the alpha of the gradient changes the particle.
    system->ColorOverLifetime().color = ParticleGradient::Fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    system->Emit(1);
    Frames(60);
    const ParticleSystem::Particle& p = system->Particles()[0];
    EXPECT_NEAR(p.NormalizedAge(), 0.5f, 1e-3f);
    // 60 frames are half of the 2 s lifetime, so the factor is halfway from 1 to 0 and the size of
    // 10 becomes 5. Alpha is halfway as well.
    EXPECT_NEAR(p.size, 5, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);  // the start colour tinted by white
    // The starting value is kept apart from the current size, so the shrinking does not build on
    // itself from frame to frame.
    EXPECT_EQ(p.startSize, 10);
}

TEST_F(ParticleSystemTest, GradientBlendsBetweenSortedStopsAndHoldsBeyondThem) {
    ParticleGradient gradient;
    // The colour stops are given out of order and have to be sorted. Colour and alpha have
    // separate lists with their own times.
    gradient.SetKeys({{1.0f, Color{0, 0, 1}}, {0.25f, Color{1, 0, 0}}}, {{0.5f, 1}, {1.0f, 0}});
    EXPECT_EQ(gradient.Evaluate(0), (Color{1, 0, 0, 1}));
    // 0.625 lies halfway between the colour stops at 0.25 and 1, but only a quarter of the way
    // between the alpha stops at 0.5 and 1. That gives half red, half blue and an alpha of 0.75.
    const Color middle = gradient.Evaluate(0.625f);
    EXPECT_NEAR(middle.r, 0.5f, 1e-5f);
    EXPECT_NEAR(middle.b, 0.5f, 1e-5f);
    EXPECT_NEAR(middle.a, 0.75f, 1e-5f);
    // Beyond the last stop both lists hold their final value; the time is neither wrapped nor
    // extrapolated.
    EXPECT_EQ(gradient.Evaluate(2), (Color{0, 0, 1, 0}));
    EXPECT_EQ(ParticleGradient().Evaluate(0.3f), Color::White());
}

// ---- Time and the enable hooks ----------------------------------------------------------------

TEST_F(ParticleSystemTest, UnscaledSystemsRunWhileTimeIsFrozen) {
    ParticleSystem* scaled = MakeSystem("Scaled");
    ParticleSystem* unscaled = MakeSystem("Unscaled");
    unscaled->Main().useUnscaledTime = true;
    for (ParticleSystem* system : {scaled, unscaled}) {
        system->Emission().bursts = {{0.2f, 5, 1, 0.01f}};
        system->Play();
    }
    Time::SetTimeScale(0);
    // 20 frames are a third of a second of real time, past the burst at 0.2 s. With the time scale
    // at 0 the scaled system does not move at all.
    Frames(20);
    EXPECT_EQ(scaled->ParticleCount(), 0);
    EXPECT_EQ(unscaled->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgainOnAwake) {
    // Built by hand, since MakeSystem switches off the play on awake that this test is about.
    GameObject* object = GameObject::Create("Bubble");
    auto* system = object->AddComponent<ParticleSystem>();
    system->Main().startLifetime = 10;
    system->Emission().rateOverTime = 0;
    system->Emission().bursts = {{0, 5, 1, 0.01f}};
    Frame(FRAME);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 5);

    object->SetActive(false);
    // Clearing happens inside SetActive, before any frame runs.
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
    Frames(3);
    EXPECT_FALSE(system->IsAlive());

    object->SetActive(true);
    Frame(FRAME);
    EXPECT_EQ(system->ParticleCount(), 5);
    // Enabling starts from zero: the playback time is the one frame since then and leaves out the
    // time before the object was disabled.
    EXPECT_NEAR(system->PlaybackTime(), FRAME, 1e-5);

    // The flag is consulted on every enabling, so switching it off now stops the next one from
    // playing.
    system->Main().playOnAwake = false;
    object->SetActive(false);
    object->SetActive(true);
    Frame(FRAME);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FieldsReadAfterAddingDecideThePlayOnAwake) {
    GameObject* object = GameObject::Create("FromTemplate");
    auto* system = object->AddComponent<ParticleSystem>();  // enabled at once, before its fields
    system->ReadFields({{"playOnAwake", false}});
    // Play on awake has to wait for the first frame. If it happened when the component was added,
    // the field read above would come too late.
    Frame(FRAME);
    EXPECT_FALSE(system->IsPlaying());

    auto* other = GameObject::Create("Stopped")->AddComponent<ParticleSystem>();
    other->Stop();  // an explicit stop before the first frame wins over play on awake
    Frame(FRAME);
    EXPECT_FALSE(other->IsPlaying());
}

TEST_F(ParticleSystemTest, SettingsOutOfRangeAreClampedWithALogLine) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must be replaced before the test returns. No
    // ASSERT stands between here and the restore, as one that failed would leave early with the
    // sink still installed.
    const Log::Sink previous =
        Log::SetSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
    Log::SetStderrEnabled(false);
    ParticleSystem* system = MakeSystem("Odd");
    // These writes go straight to the modules and bypass the checks of ReadFields, so the system
    // has to correct them itself when it runs.
    system->Main().maxParticles = 50000;
    system->Main().duration = std::nanf("");
    system->Shape().angle = 180;
    // All but the time is out of range: a count from -5 to 20000, no cycles and no interval.
    system->Emission().bursts = {{0, ParticleRange::Between(-5, 20000), 0, 0}};
    system->Play();
    Frame(0.5);
    const std::size_t logged = lines.size();
    Frame(FRAME);  // fixed once, then quiet
    Log::SetStderrEnabled(true);
    Log::SetSink(previous);

    // The first pass corrects the settings in place, so the second frame finds nothing to report.
    // Otherwise a bad effect would log on every frame.
    EXPECT_EQ(lines.size(), logged);
    EXPECT_EQ(system->Main().maxParticles, ParticleSystem::MAX_PARTICLES_LIMIT);
    // NaN compares false with every bound, so an ordinary range check would let it through. It
    // ends up at 0.05 here.
    EXPECT_FLOAT_EQ(system->Main().duration, 0.05f);
    EXPECT_EQ(system->Shape().angle, 90);
    EXPECT_EQ(system->Emission().bursts[0].count.Lowest(), 0);
    EXPECT_GE(system->Emission().bursts[0].repeatInterval, 0.01f);
    EXPECT_LE(system->ParticleCount(), ParticleSystem::MAX_PARTICLES_LIMIT);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[0].find("Odd"), std::string::npos);
    // Searches all lines, so the order in which the settings are corrected does not matter.
    const auto mentions = [&](const char* field) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(field) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("maxParticles"));
    EXPECT_TRUE(mentions("duration"));
    EXPECT_TRUE(mentions("shape angle"));
}

}  // namespace
