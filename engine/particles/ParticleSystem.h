// A small CPU particle system: bursts of confetti, rising bubbles, splashes. It simulates in its
// own Update; drawing is the job of the drawer that reads Particles() with the renderer settings.
//
// Template fields (ReadFields; every key optional, unknown keys ignored, bad values logged):
//   "duration"          seconds of one cycle, 0.05..3600 (5)
//   "loop"              bool: start a new cycle when one ends (true)
//   "startDelay"        seconds before the first cycle, 0..3600 (0)
//   "startLifetime"     range, seconds, 0..3600 (5)
//   "startSpeed"        range, layout units per second, -100000..100000 (100)
//   "startSize"         range, layout units, 0..10000 (20)
//   "startRotation"     range, degrees counter-clockwise (0)
//   "startColor"        colour range ("#ffffff")
//   "gravityModifier"   layout units per second squared pulling towards screen -y,
//                       -100000..100000 (0)
//   "simulationSpace"   "Local" (particles move with the node) or "World" ("Local")
//   "maxParticles"      0..10000 (1000)
//   "playOnAwake"       bool: play whenever the object becomes active (true)
//   "useUnscaledTime"   bool: step with the unscaled frame time (false)
//   "useAutoRandomSeed" bool (true); "randomSeed": 0..4294967295, the seed of every play when
//                       the auto seed is off (giving a seed turns the auto seed off)
//   "emission"          {"enabled": bool (true), "rateOverTime": particles per second 0..10000 (10),
//                        "bursts": [{"time": s (0), "count": range 0..10000 (30),
//                                    "cycles": 0..10000, 0 = until the cycle ends (1),
//                                    "interval": s between cycles 0.01..3600 (0.01)}], at most 16}
//   "shape"             {"enabled": bool (true), "shapeType": "Cone" | "Circle" | "BoxEdge" ("Cone"),
//                        "angle": cone half-angle in degrees 0..90 (25),
//                        "radius": 0..100000 (10), "radiusThickness": 0 edge .. 1 whole area (1),
//                        "arc": circle arc in degrees 0..360 (360), "boxSize": [w, h] (100, 100)}
//   "colorOverLifetime" {"enabled": bool (false), "color": gradient (opaque white)}
//   "sizeOverLifetime"  {"enabled": bool (false), "startFactor": 0..1000 (1), "endFactor": 0..1000 (0)}
//   "rotationOverLifetime" {"enabled": bool (false), "angularVelocity": range, degrees per second (45)}
//   "limitVelocity"     {"enabled": bool (false), "drag": per second 0..1000 (0),
//                        "speedLimit": layout units per second, 0 = none (0)}
// A range is a number, [min, max] or {"min": a, "max": b}; a colour is "#RRGGBB", "#RRGGBBAA" or
// [r, g, b(, a)] in 0..1; a colour range is a colour or {"min": colour, "max": colour}; a gradient
// is {"colorKeys": [{"time": t, "color": colour}], "alphaKeys": [{"time": t, "alpha": a}]}.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix2D.h"
#include "engine/math/Vector2.h"
#include "engine/particles/ParticleGradient.h"
#include "engine/particles/ParticleValueRange.h"

class ParticleSystemRenderer;

class ParticleSystem : public Component {
public:
    static constexpr int MAX_PARTICLES_LIMIT = 10000;
    static constexpr int MAX_BURSTS = 16;
    // A frame is cut into steps of at most MAX_STEP seconds (at most MAX_STEPS_PER_FRAME of
    // them, longer ones beyond that); a frame longer than MAX_FRAME_SECONDS simulates only that
    // long. Bursts and emission happen at their exact times within a step either way.
    static constexpr float MAX_STEP = 1.0f / 30.0f;
    static constexpr int MAX_STEPS_PER_FRAME = 240;
    static constexpr float MAX_FRAME_SECONDS = 60.0f;

    enum class SimulationSpace { Local, World };
    enum class ShapeType { Cone, Circle, BoxEdge };

    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        ParticleRange startLifetime = 5;
        ParticleRange startSpeed = 100;
        ParticleRange startSize = 20;
        ParticleRange startRotation = 0;
        ParticleColorRange startColor = Color::White();
        float gravityModifier = 0;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
    };

    struct Burst {
        float time = 0;
        ParticleRange count = 30;
        // 0 repeats every `repeatInterval` until the cycle ends.
        int cycles = 1;
        float repeatInterval = 0.01f;
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<Burst> bursts;
    };

    // Directions are in the node's local space, around its +y axis; the node's rotation turns them.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        // Cone: half-angle of the spread around +y. Particles start on a base segment of
        // 2 * radius across x and lean outwards the further from its middle they start.
        float angle = 25;
        float radius = 10;
        // The share of the radius, from the rim inwards, that particles start in (0: rim only).
        float radiusThickness = 1;
        // Circle: particles leave outwards from the centre, within this arc from local +x.
        float arc = 360;
        // BoxEdge: particles start on the outline of a box of this size and move along +y.
        Vector2 boxSize{100, 100};
    };

    struct ColorOverLifetimeModule {
        bool enabled = false;
        ParticleGradient color;
    };

    // The start size times a factor going linearly from startFactor at birth to endFactor at death.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float startFactor = 1;
        float endFactor = 0;
    };

    struct RotationOverLifetimeModule {
        bool enabled = false;
        ParticleRange angularVelocity = 45;
    };

    // Drag slows particles by e^(-drag * t); the speed limit caps their speed after drag.
    struct LimitVelocityModule {
        bool enabled = false;
        float drag = 0;
        float speedLimit = 0;
    };

    // One live particle. Position and velocity are in the simulation space: the node's local
    // space (the drawer places them through the node's LocalToWorld) or world layout space.
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float rotation = 0;  // degrees counter-clockwise
        float angularVelocity = 0;
        float startSize = 0;
        float size = 0;  // start size with the lifetime factor applied
        Color startColor;
        Color color;  // start colour times the lifetime gradient
        float startLifetime = 0;
        float remainingLifetime = 0;
        // 0 at birth, 1 at death.
        float NormalizedAge() const {
            return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
        }
    };

    MainModule& Main() { return main; }
    const MainModule& Main() const { return main; }
    EmissionModule& Emission() { return emission; }
    const EmissionModule& Emission() const { return emission; }
    ShapeModule& Shape() { return shape; }
    const ShapeModule& Shape() const { return shape; }
    ColorOverLifetimeModule& ColorOverLifetime() { return colorOverLifetime; }
    const ColorOverLifetimeModule& ColorOverLifetime() const { return colorOverLifetime; }
    SizeOverLifetimeModule& SizeOverLifetime() { return sizeOverLifetime; }
    const SizeOverLifetimeModule& SizeOverLifetime() const { return sizeOverLifetime; }
    RotationOverLifetimeModule& RotationOverLifetime() { return rotationOverLifetime; }
    const RotationOverLifetimeModule& RotationOverLifetime() const { return rotationOverLifetime; }
    LimitVelocityModule& LimitVelocity() { return limitVelocity; }
    const LimitVelocityModule& LimitVelocity() const { return limitVelocity; }

    // With the auto seed every play draws differently (yet the same from run to run, for
    // reproducible headless runs); with a fixed seed every play is identical.
    bool UseAutoRandomSeed() const { return useAutoRandomSeed; }
    void SetUseAutoRandomSeed(bool value) { useAutoRandomSeed = value; }
    std::uint32_t RandomSeed() const { return randomSeed; }
    // Also turns the auto seed off and reseeds at once, so Emit() draws from the seed too.
    void SetRandomSeed(std::uint32_t seed);

    // Starts a cycle (after the start delay) unless the system is emitting already; particles
    // still alive from an earlier play stay. With playOnAwake the system plays by itself from
    // its first Update after becoming active; disabling it clears and stops it.
    void Play();
    // Stops emitting; alive particles finish their lives unless `clear` removes them.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once, playing or not (within max particles).
    void Emit(int count);

    // From Play until Stop, or until a one-shot's last particle dies after its cycle.
    bool IsPlaying() const { return playing; }
    // Playing and still inside the start delay or an emitting cycle.
    bool IsEmitting() const { return emitting; }
    // Emitting, or particles left. This hides Object::IsAlive (whether the component still
    // exists): ask that through an Object or Component pointer, or a Ref.
    bool IsAlive() const { return emitting || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // In the order they were emitted (a step emits its rate particles before its bursts).
    const std::vector<Particle>& Particles() const { return particles; }
    // Seconds into the current cycle (0 during the start delay).
    float PlaybackTime() const { return cycleTime; }

    // Advances the system by `seconds`, as Update does with the frame time.
    void Simulate(float seconds);

    // The renderer settings on the same object; absent when there are none (not drawn).
    ParticleSystemRenderer* GetRenderer() const;

    void ReadFields(const nlohmann::json& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // Values set by code are brought into range here (logged once per fix) before they are used.
    void SanitizeSettings();
    void Reseed();
    float Random01();
    void Step(float dt, const Matrix2D& toWorld, Vector2 gravity);
    void AgeParticles(float dt, Vector2 gravity);
    void AdvanceEmission(float dt, const Matrix2D& toWorld, Vector2 gravity);
    // Emission events in the cycle times [from, to) ([from, to] at the end of a cycle); a particle
    // born at cycle time t is aged (to - t) + `ageAfter`, the part of the step after `to`.
    void EmitBetween(float from, float to, bool includeEnd, float ageAfter, const Matrix2D& toWorld,
                     Vector2 gravity);
    void Spawn(int count, float age, const Matrix2D& toWorld, Vector2 gravity);
    void PlaceOnShape(Vector2& position, Vector2& direction);
    void Integrate(Particle& particle, float dt, Vector2 gravity) const;
    void RefreshLook(Particle& particle) const;
    Matrix2D SimulationToWorld() const;
    Vector2 GravityInSimulationSpace(const Matrix2D& toWorld) const;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    LimitVelocityModule limitVelocity;
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    std::vector<Particle> particles;
    std::mt19937 random;
    std::uint32_t playCount = 0;
    bool playing = false;
    bool emitting = false;
    // Set on enable; the first Update plays when playOnAwake holds by then, so that fields read
    // after the component was added still decide. Play and Stop settle it first.
    bool autoPlayPending = false;
    float delayLeft = 0;
    float cycleTime = 0;
    // The fraction of a particle owed by the rate over time.
    float rateCarry = 0;
    // Per burst: how many of its cycles have fired in the current cycle.
    std::vector<int> burstsFired;
};
