// Emission, stepping and the template fields of the CPU particle system.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Angles.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace {

// The ranges every setting is held to, whether it comes from a template or from code.
constexpr float MIN_DURATION = 0.05f;
constexpr float MAX_SECONDS = 3600.0f;
constexpr float MAX_SPEED = 100000.0f;
constexpr float MAX_SIZE = 10000.0f;
constexpr float MAX_ROTATION = 1000000.0f;
constexpr float MAX_GRAVITY = 100000.0f;
constexpr float MAX_RATE = 10000.0f;
constexpr float MAX_BURST_COUNT = 10000.0f;
constexpr int MAX_BURST_CYCLES = 10000;
// Has to stay above zero: EmitBetween divides by the interval and steps by it, and an endless
// burst with interval 0 would never leave its loop.
constexpr float MIN_BURST_INTERVAL = 0.01f;
constexpr float MAX_CONE_ANGLE = 90.0f;
constexpr float MAX_EXTENT = 100000.0f;
constexpr float MAX_ARC = 360.0f;
constexpr float MAX_SIZE_FACTOR = 1000.0f;
constexpr float MAX_ANGULAR_VELOCITY = 100000.0f;
constexpr float MAX_DRAG = 1000.0f;
constexpr float MAX_SPEED_LIMIT = 1000000.0f;

std::uint32_t MixSeed(std::uint64_t value) {
    // splitmix64: spreads nearby instance ids and play counts over unrelated seeds.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    value ^= value >> 31;
    // Folds the upper half into the lower one, so all 64 bits influence the 32-bit seed.
    return static_cast<std::uint32_t>(value ^ (value >> 32));
}

Color Multiply(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// Brings settings set by code into range, one log line per value it had to change.
class SettingFixer {
public:
    explicit SettingFixer(const GameObject* object)
        : owner("ParticleSystem on " + (object != nullptr ? object->GetName() : std::string("?"))) {}

    void Float(float& value, float low, float high, const char* name) const {
        // std::clamp would hand a NaN straight back, so it is replaced by the lower limit first.
        const float fixed = std::isnan(value) ? low : std::clamp(value, low, high);
        // Written as a negated equality because NaN equals nothing, itself included; this way a
        // NaN is reported and replaced too.
        if (!(fixed == value)) {
            Report(name, std::to_string(value), low, high);
            value = fixed;
        }
    }
    void Int(int& value, int low, int high, const char* name) const {
        const int fixed = std::clamp(value, low, high);
        if (fixed != value) {
            Report(name, std::to_string(value), static_cast<float>(low), static_cast<float>(high));
            value = fixed;
        }
    }
    void Range(ParticleRange& value, float low, float high, const char* name) const {
        // Clamp overwrites the ends, so the copy is what lets the log line show the values as they
        // were set.
        const ParticleRange before = value;
        if (value.Clamp(low, high)) {
            Report(name, std::to_string(before.ConstantMin()) + ".." + std::to_string(before.ConstantMax()),
                   low, high);
        }
    }
    void Report(const char* name, const std::string& value, float low, float high) const {
        Log::Warning(owner + ": " + name + " = " + value + " is outside " + std::to_string(low) + ".." +
                     std::to_string(high) + "; clamped");
    }

private:
    std::string owner;
};

// A count from a float that may be huge or NaN; never undefined behaviour.
int ToCount(float value, int limit) {
    // The negated test also sends NaN to 0.
    if (!(value > 0)) {
        return 0;
    }
    // Checked before the cast, since converting a float that does not fit an int is undefined.
    // With a limit of 100, 7.9 gives 7 and 1e20 gives 100.
    if (value >= static_cast<float>(limit)) {
        return limit;
    }
    return static_cast<int>(value);
}

// A missing key leaves the field alone without a word, an unreadable value leaves it alone with a
// warning, and an out-of-range value is stored clamped with a warning.
void ReadRange(const JsonFieldReader& reader, const char* key, ParticleRange& field, float low, float high) {
    const nlohmann::json* value = reader.Find(key);
    if (value == nullptr) {
        return;
    }
    std::string problem;
    ParticleRange read;
    if (!ParticleRange::FromJson(*value, read, problem)) {
        reader.Warn(key, problem + "; kept as it was");
        return;
    }
    if (read.Clamp(low, high)) {
        reader.Warn(key, "= " + value->dump() + " is outside " + std::to_string(low) + ".." +
                             std::to_string(high) + "; clamped");
    }
    field = read;
}

// Parses straight into the field, which is fine because FromJson assigns only on success.
void ReadColorRange(const JsonFieldReader& reader, const char* key, ParticleColorRange& field) {
    const nlohmann::json* value = reader.Find(key);
    if (value == nullptr) {
        return;
    }
    std::string problem;
    if (!ParticleColorRange::FromJson(*value, field, problem)) {
        reader.Warn(key, problem + "; kept as it was");
    }
}

// Like ReadColorRange, but stops outside the limits are clamped by SetKeys without a warning from
// here.
void ReadGradient(const JsonFieldReader& reader, const char* key, ParticleGradient& field) {
    const nlohmann::json* value = reader.Find(key);
    if (value == nullptr) {
        return;
    }
    std::string problem;
    if (!ParticleGradient::FromJson(*value, field, problem)) {
        reader.Warn(key, problem + "; kept as it was");
    }
}

void ReadSeed(const JsonFieldReader& reader, std::uint32_t& seed, bool& useAutoRandomSeed) {
    const nlohmann::json* value = reader.Find("randomSeed");
    if (value == nullptr) {
        return;
    }
    // The type test comes first and rejects negative numbers and fractions such as -1 or 2.5, so
    // the 64-bit read only happens on an unsigned value.
    if (!value->is_number_unsigned() || value->get<std::uint64_t>() > 0xFFFFFFFFull) {
        reader.Warn("randomSeed",
                    "must be a whole number in 0..4294967295, got " + value->dump() + "; kept as it was");
        return;
    }
    seed = static_cast<std::uint32_t>(value->get<std::uint64_t>());
    useAutoRandomSeed = false;
}

// Starts from a default Burst, so a key left out of the entry keeps that default rather than the
// value of an earlier burst.
ParticleSystem::Burst ReadBurst(const JsonFieldReader& burstReader) {
    ParticleSystem::Burst burst;
    burstReader.Float("time", burst.time, 0, MAX_SECONDS);
    ReadRange(burstReader, "count", burst.count, 0, MAX_BURST_COUNT);
    burstReader.Int("cycles", burst.cycles, 0, MAX_BURST_CYCLES);
    burstReader.Float("interval", burst.repeatInterval, MIN_BURST_INTERVAL, MAX_SECONDS);
    return burst;
}

}  // namespace

// Reseeds at once for a following Emit. Play reseeds as well, so with a fixed seed each play
// starts from the same draws.
void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    randomSeed = seed;
    useAutoRandomSeed = false;
    Reseed();
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const {
    return GetComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() {
    Reseed();
}

// Playing is put off to the next Update, so settings changed in between still count. An explicit
// Play or Stop before then clears the flag and wins.
void ParticleSystem::OnEnable() {
    autoPlayPending = true;
}

void ParticleSystem::Update() {
    if (autoPlayPending) {
        autoPlayPending = false;
        if (main.playOnAwake) {
            Play();
        }
    }
    // Runs in the same Update as an automatic Play, so the effect starts without losing a frame.
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    // Pooled effects come back clean: nothing left flying, the next play starts a fresh cycle.
    Stop(true);
    // playCount is not reset, so an automatic seed still changes from one play to the next.
    delayLeft = 0;
    cycleTime = 0;
    rateCarry = 0;
}

void ParticleSystem::Reseed() {
    // Mixing in playCount varies the sequence between plays, and the instance id varies it between
    // systems. A fixed seed skips both and repeats.
    const std::uint32_t seed =
        useAutoRandomSeed ? MixSeed(GetInstanceID() * 0x100000001ull + playCount) : randomSeed;
    random.seed(seed);
}

float ParticleSystem::Random01() {
    // 24 bits fill a float's mantissa exactly, so the draw stays below 1.
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    autoPlayPending = false;
    // A running emission is not restarted. After Stop(false), however, Play starts a new cycle
    // while older particles are still flying, and they stay.
    if (emitting) {
        return;
    }
    // Comes before startDelay is copied and the burst counters are sized, so both are taken from
    // corrected settings.
    SanitizeSettings();
    // Raised before Reseed, which uses it for the automatic seed.
    ++playCount;
    Reseed();
    playing = true;
    emitting = true;
    delayLeft = main.startDelay;
    cycleTime = 0;
    rateCarry = 0;
    burstsFired.assign(emission.bursts.size(), 0);
}

// Without `clear` the live particles remain. Simulate looks at `emitting` and the particle list,
// not at `playing`, so they go on moving until their lifetime ends.
void ParticleSystem::Stop(bool clear) {
    autoPlayPending = false;
    playing = false;
    emitting = false;
    if (clear) {
        particles.clear();
    }
}

void ParticleSystem::Clear() {
    particles.clear();
    // While emission goes on the system still counts as playing, because new particles will
    // follow.
    if (!emitting) {
        playing = false;
    }
}

// Works without Play: the particles appear at age 0 and Simulate carries them on from there.
// maxParticles still limits how many are made.
void ParticleSystem::Emit(int count) {
    if (count <= 0) {
        return;
    }
    SanitizeSettings();
    const Matrix2D toWorld = SimulationToWorld();
    Spawn(count, 0, toWorld, GravityInSimulationSpace(toWorld));
}

void ParticleSystem::Simulate(float seconds) {
    // Negated so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) {
        return;
    }
    // Time beyond the cap is dropped, so after a long stall the effect falls behind instead of
    // catching up in one jump.
    seconds = std::min(seconds, MAX_FRAME_SECONDS);
    SanitizeSettings();
    if (!emitting && particles.empty()) {
        playing = false;
        return;
    }
    // Read once per call, so all steps of a frame share one node transform and one gravity.
    const Matrix2D toWorld = SimulationToWorld();
    const Vector2 gravity = GravityInSimulationSpace(toWorld);
    // A frame of 2.5 times MAX_STEP is cut into three equal steps. When the step limit takes hold,
    // the steps get longer and no time is lost.
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / MAX_STEP)), 1, MAX_STEPS_PER_FRAME);
    const float dt = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        Step(dt, toWorld, gravity);
    }
}

void ParticleSystem::Step(float dt, const Matrix2D& toWorld, Vector2 gravity) {
    // Ageing has to come before emission: Spawn already moves a new particle forward by its own
    // age, so the other order would age it twice.
    AgeParticles(dt, gravity);
    if (emitting) {
        AdvanceEmission(dt, toWorld, gravity);
    }
    // `playing` outlasts `emitting` until the last particle is gone.
    if (playing && !emitting && particles.empty()) {
        playing = false;
    }
}

void ParticleSystem::AgeParticles(float dt, Vector2 gravity) {
    for (Particle& particle : particles) {
        Integrate(particle, dt, gravity);
    }
    // Dead particles go before the looks are refreshed, so no work is spent on them. The survivors
    // keep their spawn order, which is also the order Draw adds their quads in.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.remainingLifetime <= 0; }),
                    particles.end());
    for (Particle& particle : particles) {
        RefreshLook(particle);
    }
}

void ParticleSystem::AdvanceEmission(float dt, const Matrix2D& toWorld, Vector2 gravity) {
    float left = dt;
    if (delayLeft > 0) {
        // The delay takes only what it needs from the step: with 0.01 s of delay left and a step
        // of 0.016 s, emission gets the remaining 0.006 s.
        const float used = std::min(delayLeft, left);
        delayLeft -= used;
        left -= used;
        if (delayLeft > 0) {
            return;
        }
    }
    // A step spans at most a few cycles: steps are short and a cycle lasts at least MIN_DURATION.
    while (left > 0 && emitting) {
        // Code may shorten the duration below the current cycleTime; the cycle then has nothing
        // left and ends at once instead of yielding a negative time.
        const float cycleLeft = std::max(0.0f, main.duration - cycleTime);
        if (left < cycleLeft) {
            EmitBetween(cycleTime, cycleTime + left, false, 0, toWorld, gravity);
            cycleTime += left;
            left = 0;
        } else {
            // Subtracted before emitting, because what is left is the time between the cycle's end
            // and the step's end, and particles born in this cycle must be aged by it. At duration
            // 1, cycleTime 0.99 and 0.03 s to go, 0.01 finishes the cycle and 0.02 is passed as
            // ageAfter.
            left -= cycleLeft;
            EmitBetween(cycleTime, main.duration, true, left, toWorld, gravity);
            if (main.loop) {
                // Neither the start delay nor rateCarry is touched on a loop: the delay applies
                // once per play, and a fraction of a particle carries over into the next cycle.
                cycleTime = 0;
                burstsFired.assign(emission.bursts.size(), 0);
            } else {
                cycleTime = main.duration;
                // Ends the loop even with time left over; the particles already flying keep the
                // system playing.
                emitting = false;
            }
        }
    }
}

// Covers the times from `from` up to but not including `to`, so a burst on the border between two
// steps fires once. Only the last stretch of a cycle includes its end, as no later stretch would
// pick up a burst placed exactly at the duration.
void ParticleSystem::EmitBetween(float from, float to, bool includeEnd, float ageAfter,
                                 const Matrix2D& toWorld, Vector2 gravity) {
    // While disabled, nothing accumulates and no burst is counted. After re-enabling, bursts that
    // have passed are skipped below, not fired late.
    if (!emission.enabled) {
        return;
    }
    const float span = to - from;
    if (span > 0 && emission.rateOverTime > 0) {
        const float carryBefore = rateCarry;
        // Keeps fractions between steps so that slow rates still emit. With a carry of 0.2, rate
        // 10 and span 0.25 it reaches 2.7: two particles are born 0.08 s and 0.18 s after `from`,
        // and 0.7 stays for the next step.
        rateCarry += emission.rateOverTime * span;
        const int count = ToCount(std::floor(rateCarry), MAX_PARTICLES_LIMIT);
        for (int k = 1; k <= count; ++k) {
            // The k-th particle is due when the carried fraction reaches k.
            const float born = from + (static_cast<float>(k) - carryBefore) / emission.rateOverTime;
            Spawn(1, std::max(0.0f, to - born) + ageAfter, toWorld, gravity);
        }
        rateCarry -= std::floor(rateCarry);
    }
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& burst = emission.bursts[i];
        int& fired = burstsFired[i];
        // A burst whose time was moved before the playhead waits for the next cycle.
        if (burst.time + static_cast<float>(fired) * burst.repeatInterval < from) {
            // Counts the repeats that lie before `from`: time 0.5, interval 0.2 and from 1.0 give
            // ceil(2.5) = 3, so the next one is due at 1.1.
            const float missed = std::ceil((from - burst.time) / burst.repeatInterval);
            // The maximum keeps the counter from going back, which would fire repeats again. The
            // limit of 1000000 is well above the 360000 intervals of 0.01 s that fit into the
            // longest duration.
            fired = std::max(fired, ToCount(missed, MAX_BURST_CYCLES * 100));
        }
        // Zero cycles means no limit of its own; the break at the end of the window or of the
        // duration then ends the loop.
        while (burst.cycles == 0 || fired < burst.cycles) {
            const float at = burst.time + static_cast<float>(fired) * burst.repeatInterval;
            if (at > main.duration || !(at < to || (includeEnd && at <= to))) {
                break;
            }
            // Rounding gives a count drawn between two constants its nearest whole number. The age
            // puts the particles where they would be had they started at the burst's exact time.
            Spawn(ToCount(std::round(burst.count.Evaluate(Random01())), MAX_PARTICLES_LIMIT),
                  std::max(0.0f, to - at) + ageAfter, toWorld, gravity);
            ++fired;
        }
    }
}

void ParticleSystem::Spawn(int count, float age, const Matrix2D& toWorld, Vector2 gravity) {
    // Turns negative when maxParticles was lowered below the live count; the loop then does not
    // run and the surplus dies off naturally.
    const int room = main.maxParticles - ParticleCount();
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle particle;
        Vector2 position;
        Vector2 direction;
        // The draws from here on follow a fixed order, and a constant range uses up a draw as
        // well. Reordering or dropping one changes the look of every effect with a fixed seed.
        PlaceOnShape(position, direction);
        Vector2 velocity = direction * main.startSpeed.Evaluate(Random01());
        // World particles leave the node's space at birth and no longer follow it. The velocity
        // goes through ApplyVector so that the node's position does not add to it, while rotation
        // and scale do count.
        if (main.simulationSpace == SimulationSpace::World) {
            position = toWorld.Apply(position);
            velocity = toWorld.ApplyVector(velocity);
        }
        particle.position = position;
        particle.velocity = velocity;
        particle.startLifetime = std::max(0.0f, main.startLifetime.Evaluate(Random01()));
        particle.remainingLifetime = particle.startLifetime;
        particle.startSize = std::max(0.0f, main.startSize.Evaluate(Random01()));
        particle.rotation = main.startRotation.Evaluate(Random01());
        particle.startColor = main.startColor.Evaluate(Random01());
        // Drawn even while the module is off, so switching it on later also turns particles that
        // are already alive.
        particle.angularVelocity = rotationOverLifetime.angularVelocity.Evaluate(Random01());
        if (age > 0) {
            Integrate(particle, age, gravity);
        }
        if (particle.remainingLifetime <= 0) {
            continue;  // born and gone within the same step
        }
        // Size and colour are set only here and in AgeParticles, so a new particle needs this
        // before it can be drawn.
        RefreshLook(particle);
        particles.push_back(particle);
    }
}

void ParticleSystem::PlaceOnShape(Vector2& position, Vector2& direction) {
    position = {0, 0};
    // Straight up is the default, used as it is by a disabled shape and by BoxEdge, whose cases
    // below set only the position.
    direction = {0, 1};
    if (!shape.enabled) {
        return;
    }
    switch (shape.shapeType) {
        case ShapeType::Cone: {
            // The share of the radius to start at: thickness 0 gives 1, the two outer ends only,
            // and thickness 1 the whole base. Thickness 0.25 with a draw of 0.5 gives 0.875.
            const float reach = (1.0f - shape.radiusThickness) + shape.radiusThickness * Random01();
            const float side = Random01() < 0.5f ? -1.0f : 1.0f;
            const float across = side * reach;
            position = {across * shape.radius, 0};
            // Leaning outwards by the same share of the angle as the start lies off the middle.
            const float lean = DegreesToRadians(across * shape.angle);
            // Sine comes first because the angle is measured from straight up, not from the x
            // axis. Halfway out with an angle of 30 the lean is 15 degrees, a direction of about
            // (0.26, 0.97).
            direction = {std::sin(lean), std::cos(lean)};
            break;
        }
        case ShapeType::Circle: {
            const float theta = DegreesToRadians(Random01() * shape.arc);
            // The hole's share of the radius: thickness 1 leaves a full disc and thickness 0 just
            // the rim. With 0.5 and a draw of 0.5, r is sqrt(0.625), about 0.79 of the radius.
            const float inner = 1.0f - shape.radiusThickness;
            // Uniform over the ring's area, not bunched at the centre.
            const float r = shape.radius * std::sqrt(inner * inner + (1.0f - inner * inner) * Random01());
            direction = {std::cos(theta), std::sin(theta)};
            position = direction * r;
            break;
        }
        case ShapeType::BoxEdge: {
            const float w = shape.boxSize.x;
            const float h = shape.boxSize.y;
            const float perimeter = 2.0f * (w + h);
            // A box without extent emits from the node's own position.
            if (perimeter <= 0) {
                break;
            }
            // Walks the outline from the bottom left corner: bottom, right, top, left. Each failed
            // test has already taken its side off `s`, so the order of the branches matters. On a
            // 4 by 2 box a draw of 0.5 gives s = 6, which uses up the bottom and the right side
            // and lands on the top right corner.
            float s = Random01() * perimeter;
            if (s < w) {
                position = {-w / 2 + s, -h / 2};
            } else if ((s -= w) < h) {
                position = {w / 2, -h / 2 + s};
            } else if ((s -= h) < w) {
                position = {w / 2 - s, h / 2};
            } else {
                s -= w;
                position = {-w / 2, h / 2 - s};
            }
            break;
        }
    }
}

// Serves both the regular step and the head start of a new particle in Spawn, so both move by the
// same rules.
void ParticleSystem::Integrate(Particle& particle, float dt, Vector2 gravity) const {
    const Vector2 before = particle.velocity;
    Vector2 after = before + gravity * dt;
    if (limitVelocity.enabled) {
        if (limitVelocity.drag > 0) {
            // Exponential decay gives the same slowdown however the time is divided and never
            // reverses the velocity: drag 2 over 0.5 s leaves about 37 percent.
            after = after * std::exp(-limitVelocity.drag * dt);
        }
        // A limit of 0 means no limit.
        if (limitVelocity.speedLimit > 0) {
            const float speed = after.Length();
            if (speed > limitVelocity.speedLimit) {
                // Scales the whole vector, so the speed drops to the limit and the direction
                // stays.
                after = after * (limitVelocity.speedLimit / speed);
            }
        }
    }
    // The mean of both velocities: exact for constant gravity, so long frames land where short ones do.
    particle.position += (before + after) * (0.5f * dt);
    particle.velocity = after;
    if (rotationOverLifetime.enabled) {
        particle.rotation += particle.angularVelocity * dt;
    }
    particle.remainingLifetime -= dt;
}

// Works from the start values, not from the current size and colour, so repeated calls do not pile
// up and a changed module shows on living particles at the next step.
void ParticleSystem::RefreshLook(Particle& particle) const {
    const float t = std::clamp(particle.NormalizedAge(), 0.0f, 1.0f);
    float factor = 1;
    if (sizeOverLifetime.enabled) {
        // From factor 1 to 0, a particle of start size 20 at a quarter of its life gets 0.75 and
        // is drawn at 15.
        factor =
            sizeOverLifetime.startFactor + (sizeOverLifetime.endFactor - sizeOverLifetime.startFactor) * t;
    }
    particle.size = particle.startSize * factor;
    particle.color = colorOverLifetime.enabled
                         ? Multiply(particle.startColor, colorOverLifetime.color.Evaluate(t))
                         : particle.startColor;
}

Matrix2D ParticleSystem::SimulationToWorld() const {
    const GameObject* object = GetGameObject();
    // Without a game object, simulation space and world space are the same.
    return object != nullptr ? object->Transform().LocalToWorld() : Matrix2D{};
}

Vector2 ParticleSystem::GravityInSimulationSpace(const Matrix2D& toWorld) const {
    const Vector2 worldGravity{0, -main.gravityModifier};
    if (main.simulationSpace == SimulationSpace::World || main.gravityModifier == 0) {
        return worldGravity;
    }
    // Takes gravity into the node's space, so particles fall down on screen even under a turned
    // node. At a node scale of 2, a pull of 100 becomes 50 here and is doubled again when drawn. A
    // zero scale has no inverse, and Inverse then leaves gravity as it is.
    return toWorld.Inverse().ApplyVector(worldGravity);
}

// Runs at the start of Play, Emit and Simulate, because code can change settings at any time
// between them. Corrected values are written back, so a bad one is logged once and not on every
// frame.
void ParticleSystem::SanitizeSettings() {
    const SettingFixer fix(GetGameObject());
    fix.Float(main.duration, MIN_DURATION, MAX_SECONDS, "duration");
    fix.Float(main.startDelay, 0, MAX_SECONDS, "startDelay");
    fix.Range(main.startLifetime, 0, MAX_SECONDS, "startLifetime");
    fix.Range(main.startSpeed, -MAX_SPEED, MAX_SPEED, "startSpeed");
    fix.Range(main.startSize, 0, MAX_SIZE, "startSize");
    fix.Range(main.startRotation, -MAX_ROTATION, MAX_ROTATION, "startRotation");
    fix.Float(main.gravityModifier, -MAX_GRAVITY, MAX_GRAVITY, "gravityModifier");
    fix.Int(main.maxParticles, 0, MAX_PARTICLES_LIMIT, "maxParticles");
    fix.Float(emission.rateOverTime, 0, MAX_RATE, "rateOverTime");
    if (emission.bursts.size() > static_cast<std::size_t>(MAX_BURSTS)) {
        fix.Report("bursts", std::to_string(emission.bursts.size()), 0, MAX_BURSTS);
        emission.bursts.resize(MAX_BURSTS);
    }
    for (Burst& burst : emission.bursts) {
        fix.Float(burst.time, 0, MAX_SECONDS, "burst time");
        fix.Range(burst.count, 0, MAX_BURST_COUNT, "burst count");
        fix.Int(burst.cycles, 0, MAX_BURST_CYCLES, "burst cycles");
        fix.Float(burst.repeatInterval, MIN_BURST_INTERVAL, MAX_SECONDS, "burst interval");
    }
    // EmitBetween indexes burstsFired by burst, so both lists need the same length. Bursts added
    // during a play start with a count of 0.
    burstsFired.resize(emission.bursts.size(), 0);
    fix.Float(shape.angle, 0, MAX_CONE_ANGLE, "shape angle");
    fix.Float(shape.radius, 0, MAX_EXTENT, "shape radius");
    fix.Float(shape.radiusThickness, 0, 1, "shape radiusThickness");
    fix.Float(shape.arc, 0, MAX_ARC, "shape arc");
    fix.Float(shape.boxSize.x, 0, MAX_EXTENT, "shape boxSize x");
    fix.Float(shape.boxSize.y, 0, MAX_EXTENT, "shape boxSize y");
    fix.Float(sizeOverLifetime.startFactor, 0, MAX_SIZE_FACTOR, "sizeOverLifetime startFactor");
    fix.Float(sizeOverLifetime.endFactor, 0, MAX_SIZE_FACTOR, "sizeOverLifetime endFactor");
    fix.Range(rotationOverLifetime.angularVelocity, -MAX_ANGULAR_VELOCITY, MAX_ANGULAR_VELOCITY,
              "angularVelocity");
    fix.Float(limitVelocity.drag, 0, MAX_DRAG, "limitVelocity drag");
    fix.Float(limitVelocity.speedLimit, 0, MAX_SPEED_LIMIT, "limitVelocity speedLimit");
}

void ParticleSystem::ReadFields(const nlohmann::json& fields) {
    const GameObject* object = GetGameObject();
    const JsonFieldReader reader(
        fields, "ParticleSystem on " + (object != nullptr ? object->GetName() : std::string("?")));
    // The limits are the same constants that SanitizeSettings uses, so a value accepted here is
    // not reported a second time there.
    reader.Float("duration", main.duration, MIN_DURATION, MAX_SECONDS);
    reader.Bool("loop", main.loop);
    reader.Float("startDelay", main.startDelay, 0, MAX_SECONDS);
    ReadRange(reader, "startLifetime", main.startLifetime, 0, MAX_SECONDS);
    ReadRange(reader, "startSpeed", main.startSpeed, -MAX_SPEED, MAX_SPEED);
    ReadRange(reader, "startSize", main.startSize, 0, MAX_SIZE);
    ReadRange(reader, "startRotation", main.startRotation, -MAX_ROTATION, MAX_ROTATION);
    ReadColorRange(reader, "startColor", main.startColor);
    reader.Float("gravityModifier", main.gravityModifier, -MAX_GRAVITY, MAX_GRAVITY);
    reader.Enum("simulationSpace", main.simulationSpace,
                {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    reader.Int("maxParticles", main.maxParticles, 0, MAX_PARTICLES_LIMIT);
    reader.Bool("playOnAwake", main.playOnAwake);
    reader.Bool("useUnscaledTime", main.useUnscaledTime);
    // A seed alone turns the auto seed off; an explicit "useAutoRandomSeed" still has the last word.
    ReadSeed(reader, randomSeed, useAutoRandomSeed);
    reader.Bool("useAutoRandomSeed", useAutoRandomSeed);

    if (const nlohmann::json* value = reader.Object("emission")) {
        const JsonFieldReader sub(*value, reader.Owner() + " emission");
        sub.Bool("enabled", emission.enabled);
        sub.Float("rateOverTime", emission.rateOverTime, 0, MAX_RATE);
        if (const nlohmann::json* list = sub.Array("bursts")) {
            if (list->size() > static_cast<std::size_t>(MAX_BURSTS)) {
                sub.Warn("bursts",
                         "holds more than " + std::to_string(MAX_BURSTS) + " bursts; the rest are dropped");
            }
            // Collected separately because the array replaces the existing bursts instead of
            // adding to them; an empty array removes them all.
            std::vector<Burst> bursts;
            for (const nlohmann::json& entry : *list) {
                // Counts accepted bursts, so skipped entries do not use up the limit.
                if (bursts.size() == static_cast<std::size_t>(MAX_BURSTS)) {
                    break;
                }
                if (!entry.is_object()) {
                    sub.Warn("bursts", "entry must be an object, got " + entry.dump() + "; skipped");
                    continue;
                }
                bursts.push_back(ReadBurst(JsonFieldReader(entry, reader.Owner() + " burst")));
            }
            // burstsFired may now differ in length; SanitizeSettings evens that out before the
            // next emission.
            emission.bursts = std::move(bursts);
        }
    }
    if (const nlohmann::json* value = reader.Object("shape")) {
        const JsonFieldReader sub(*value, reader.Owner() + " shape");
        sub.Bool("enabled", shape.enabled);
        sub.Enum("shapeType", shape.shapeType,
                 {{"Cone", ShapeType::Cone}, {"Circle", ShapeType::Circle}, {"BoxEdge", ShapeType::BoxEdge}});
        sub.Float("angle", shape.angle, 0, MAX_CONE_ANGLE);
        sub.Float("radius", shape.radius, 0, MAX_EXTENT);
        sub.Float("radiusThickness", shape.radiusThickness, 0, 1);
        sub.Float("arc", shape.arc, 0, MAX_ARC);
        sub.Vector("boxSize", shape.boxSize, 0, MAX_EXTENT);
    }
    if (const nlohmann::json* value = reader.Object("colorOverLifetime")) {
        const JsonFieldReader sub(*value, reader.Owner() + " colorOverLifetime");
        sub.Bool("enabled", colorOverLifetime.enabled);
        ReadGradient(sub, "color", colorOverLifetime.color);
    }
    if (const nlohmann::json* value = reader.Object("sizeOverLifetime")) {
        const JsonFieldReader sub(*value, reader.Owner() + " sizeOverLifetime");
        sub.Bool("enabled", sizeOverLifetime.enabled);
        sub.Float("startFactor", sizeOverLifetime.startFactor, 0, MAX_SIZE_FACTOR);
        sub.Float("endFactor", sizeOverLifetime.endFactor, 0, MAX_SIZE_FACTOR);
    }
    if (const nlohmann::json* value = reader.Object("rotationOverLifetime")) {
        const JsonFieldReader sub(*value, reader.Owner() + " rotationOverLifetime");
        sub.Bool("enabled", rotationOverLifetime.enabled);
        ReadRange(sub, "angularVelocity", rotationOverLifetime.angularVelocity, -MAX_ANGULAR_VELOCITY,
                  MAX_ANGULAR_VELOCITY);
    }
    if (const nlohmann::json* value = reader.Object("limitVelocity")) {
        const JsonFieldReader sub(*value, reader.Owner() + " limitVelocity");
        sub.Bool("enabled", limitVelocity.enabled);
        sub.Float("drag", limitVelocity.drag, 0, MAX_DRAG);
        sub.Float("speedLimit", limitVelocity.speedLimit, 0, MAX_SPEED_LIMIT);
    }
    // Makes a fixed seed take effect at once, so an Emit without a Play draws from it too.
    if (!useAutoRandomSeed) {
        Reseed();
    }
}
