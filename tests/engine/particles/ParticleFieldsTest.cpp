// Template fields of the particle system and its renderer: a full effect reads into every
// module, and bad values are logged and skipped or clamped without touching the rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace {

using nlohmann::json;

// Collects warnings for the scope of a test and keeps them off stderr.
class LogCapture {
public:
    // The sink holds a pointer to this object, so a capture must stay where it was built until its
    // destructor puts the previous sink back.
    LogCapture() {
        previous = Log::SetSink([this](LogLevel level, const std::string& text) {
            // Lower levels are dropped, so the size of lines is the number of warnings and
            // anything more severe.
            if (level >= LogLevel::Warning) {
                lines.push_back(text);
            }
        });
        Log::SetStderrEnabled(false);
    }
    // Captures must end in the reverse order of their creation, because each one restores the sink
    // it found.
    ~LogCapture() {
        Log::SetStderrEnabled(true);
        Log::SetSink(previous);
    }
    std::vector<std::string> lines;

private:
    Log::Sink previous;
};

TEST(ParticleFields, AFullEffectReadsIntoEveryModule) {
    Scene scene;
    LogCapture log;
    // The component is added before its fields are read, so it starts from defaults and ReadFields
    // overwrites just what the JSON names.
    auto* system = GameObject::Create("ConfettiMain")->AddComponent<ParticleSystem>();
    // The effect mixes the accepted notations on purpose: a range as one number, a pair or a
    // min/max object, and a colour as a hex string or a list of components.
    system->ReadFields(json::parse(R"({
        "duration": 1.5, "loop": false, "startDelay": 0.1,
        "startLifetime": [1, 2.5], "startSpeed": {"min": 5000, "max": 8000}, "startSize": 12,
        "startRotation": [0, 360], "startColor": {"min": "#ff0000", "max": [0, 0, 1, 0.5]},
        "gravityModifier": 900, "simulationSpace": "World", "maxParticles": 300,
        "playOnAwake": false, "useUnscaledTime": true, "randomSeed": 1234,
        "emission": {"rateOverTime": 0,
                     "bursts": [{"time": 0, "count": 40}, {"time": 0.2, "count": [3, 5], "cycles": 2, "interval": 0.1}]},
        "shape": {"shapeType": "Cone", "angle": 8, "radius": 20, "radiusThickness": 0.5},
        "colorOverLifetime": {"enabled": true, "color": {
            "colorKeys": [{"time": 0, "color": "#ffffff"}],
            "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 0.8, "alpha": 1}, {"time": 1, "alpha": 0}]}},
        "sizeOverLifetime": {"enabled": true, "startFactor": 1, "endFactor": 0.2},
        "rotationOverLifetime": {"enabled": true, "angularVelocity": [-180, 180]},
        "limitVelocity": {"enabled": true, "drag": 3, "speedLimit": 4000}
    })"));
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty vector.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    const ParticleSystem::MainModule& main = system->Main();
    EXPECT_FLOAT_EQ(main.duration, 1.5f);
    EXPECT_FALSE(main.loop);
    EXPECT_FLOAT_EQ(main.startDelay, 0.1f);
    EXPECT_EQ(main.startLifetime, ParticleRange::Between(1, 2.5f));
    EXPECT_EQ(main.startSpeed, ParticleRange::Between(5000, 8000));
    // A single number reads as a constant range, equal to one built from that number alone.
    EXPECT_EQ(main.startSize, ParticleRange(12));
    EXPECT_EQ(main.startColor, ParticleColorRange::Between({1, 0, 0, 1}, {0, 0, 1, 0.5f}));
    EXPECT_FLOAT_EQ(main.gravityModifier, 900);
    EXPECT_EQ(main.simulationSpace, ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(main.maxParticles, 300);
    EXPECT_FALSE(main.playOnAwake);
    EXPECT_TRUE(main.useUnscaledTime);
    // Nothing in the JSON mentions automatic seeding; giving a randomSeed is enough to turn it
    // off.
    EXPECT_FALSE(system->UseAutoRandomSeed());
    EXPECT_EQ(system->RandomSeed(), 1234u);

    // This has to be an ASSERT, because the lines below index the vector and must not run if a
    // burst was lost.
    ASSERT_EQ(system->Emission().bursts.size(), 2u);
    const ParticleSystem::Burst& repeat = system->Emission().bursts[1];
    EXPECT_FLOAT_EQ(repeat.time, 0.2f);
    EXPECT_EQ(repeat.count, ParticleRange::Between(3, 5));
    EXPECT_EQ(repeat.cycles, 2);
    EXPECT_FLOAT_EQ(repeat.repeatInterval, 0.1f);
    // The first burst names no cycles and so fires once.
    EXPECT_EQ(system->Emission().bursts[0].cycles, 1);

    EXPECT_FLOAT_EQ(system->Shape().angle, 8);
    EXPECT_FLOAT_EQ(system->Shape().radius, 20);
    EXPECT_FLOAT_EQ(system->Shape().radiusThickness, 0.5f);
    EXPECT_TRUE(system->ColorOverLifetime().enabled);
    // Alpha holds at 1 until 0.8 and reaches 0 at 1, so 0.9 is halfway down the slope and gives
    // 0.5.
    EXPECT_NEAR(system->ColorOverLifetime().color.Evaluate(0.9f).a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(system->SizeOverLifetime().endFactor, 0.2f);
    EXPECT_EQ(system->RotationOverLifetime().angularVelocity, ParticleRange::Between(-180, 180));
    EXPECT_FLOAT_EQ(system->LimitVelocity().drag, 3);
    EXPECT_FLOAT_EQ(system->LimitVelocity().speedLimit, 4000);
}

// One row of the table: the JSON to read, the exact number of warnings it may cause, and a check
// of the settings afterwards. A skipped field is recognised by its default value.
struct FieldCase {
    const char* fields;
    int warnings;
    std::function<void(const ParticleSystem&)> check;
};

TEST(ParticleFields, BadValuesAreLoggedAndSkippedOrClamped) {
    // Two kinds of repair are told apart here. A number out of range is moved to the nearest
    // limit, while a value of the wrong type or an unknown name leaves the setting alone. Both
    // cost one warning per field. Rounding 12.6 to 13 and meeting an unknown key cost none.
    const std::vector<FieldCase> cases = {
        {R"({"maxParticles": 20000})", 1,
         [](const ParticleSystem& s) {
             // The limit and not the default of 1000 shows that the value was clamped rather than
             // skipped.
             EXPECT_EQ(s.Main().maxParticles, ParticleSystem::MAX_PARTICLES_LIMIT);
         }},
        {R"({"maxParticles": 12.6})", 0,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().maxParticles, 13); }},
        {R"({"duration": "long", "loop": false})", 1,
         [](const ParticleSystem& s) {
             // The default duration, as text cannot be read as a number.
             EXPECT_FLOAT_EQ(s.Main().duration, 5);
             EXPECT_FALSE(s.Main().loop);  // the good field next to a bad one still reads
         }},
        {R"({"loop": 0})", 1, [](const ParticleSystem& s) { EXPECT_TRUE(s.Main().loop); }},
        {R"({"startSpeed": "fast"})", 1,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().startSpeed, ParticleRange(100)); }},
        {R"({"startSpeed": [1, 2, 3]})", 1,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().startSpeed, ParticleRange(100)); }},
        {R"({"startSize": [-4, 8]})", 1,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().startSize, ParticleRange::Between(0, 8)); }},
        {R"({"startColor": "#ff000080"})", 0,
         [](const ParticleSystem& s) {
             // Eight hex digits carry alpha in the last pair: 80 is 128, so alpha is 128 / 255,
             // about 0.502.
             const Color c = s.Main().startColor.ConstantMin();
             EXPECT_FLOAT_EQ(c.r, 1);
             EXPECT_FLOAT_EQ(c.g, 0);
             EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
         }},
        {R"({"startColor": "#ff00"})", 1,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().startColor, ParticleColorRange(Color::White())); }},
        {R"({"startColor": {"min": "#ff0000", "max": "blue"}})", 1,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().startColor, ParticleColorRange(Color::White())); }},
        {R"({"startLifetime": {"min": 1}})", 1,
         [](const ParticleSystem& s) { EXPECT_EQ(s.Main().startLifetime, ParticleRange(5)); }},
        {R"({"simulationSpace": "Galaxy"})", 1,
         [](const ParticleSystem& s) {
             // An unknown name keeps the default space.
             EXPECT_EQ(s.Main().simulationSpace, ParticleSystem::SimulationSpace::Local);
         }},
        {R"({"somethingElse": 1, "shape": {"sides": 6}})", 0, [](const ParticleSystem&) {}},
        {R"({"shape": 5})", 1, [](const ParticleSystem& s) { EXPECT_TRUE(s.Shape().enabled); }},
        {R"({"shape": {"angle": 120, "shapeType": "Star"}})", 2,
         [](const ParticleSystem& s) {
             // Two faults in one module give two warnings and two outcomes: 120 is clamped to 90,
             // while the unknown shape name leaves Cone in place.
             EXPECT_FLOAT_EQ(s.Shape().angle, 90);
             EXPECT_EQ(s.Shape().shapeType, ParticleSystem::ShapeType::Cone);
         }},
        {R"({"shape": {"shapeType": "BoxEdge", "boxSize": [300, 20]}})", 0,
         [](const ParticleSystem& s) {
             EXPECT_EQ(s.Shape().shapeType, ParticleSystem::ShapeType::BoxEdge);
             EXPECT_EQ(s.Shape().boxSize, (Vector2{300, 20}));
         }},
        {R"({"emission": {"bursts": [{"time": 0.2, "count": 3, "interval": 0}, 7]}})", 2,
         [](const ParticleSystem& s) {
             // The interval of 0 is raised to 0.01 and the burst kept, while the entry 7 is no
             // object and is dropped. That makes two warnings and one burst. The ASSERT guards the
             // index on the next line.
             ASSERT_EQ(s.Emission().bursts.size(), 1u);
             EXPECT_FLOAT_EQ(s.Emission().bursts[0].repeatInterval, 0.01f);
         }},
        {R"({"emission": {"bursts": {"time": 0}}})", 1,
         [](const ParticleSystem& s) { EXPECT_TRUE(s.Emission().bursts.empty()); }},
        {R"({"randomSeed": -1})", 1, [](const ParticleSystem& s) { EXPECT_TRUE(s.UseAutoRandomSeed()); }},
        {R"({"randomSeed": 99, "useAutoRandomSeed": true})", 0,
         [](const ParticleSystem& s) {
             // A seed alone would switch automatic seeding off, but the explicit flag wins. The
             // seed is stored all the same.
             EXPECT_EQ(s.RandomSeed(), 99u);
             EXPECT_TRUE(s.UseAutoRandomSeed());
         }},
        {R"({"colorOverLifetime": {"color": {"alphaKeys": [{"time": 0}]}}})", 1,
         [](const ParticleSystem& s) {
             // A key without its alpha is refused, and the gradient stays plain white, which tints
             // nothing.
             EXPECT_EQ(s.ColorOverLifetime().color.Evaluate(0.5f), Color::White());
         }},
        {R"([1, 2])", 1, [](const ParticleSystem& s) { EXPECT_EQ(s.Main().maxParticles, 1000); }},
        {R"(null)", 0, [](const ParticleSystem& s) { EXPECT_EQ(s.Main().maxParticles, 1000); }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // Every row gets its own scene, capture and component, so neither settings nor warnings
        // carry over from the row before.
        Scene scene;
        LogCapture log;
        auto* system = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        system->ReadFields(json::parse(c.fields));
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.warnings);
        for (const std::string& line : log.lines) {
            // A warning has to name both the component and its object, or a bad template could not
            // be traced from the log.
            EXPECT_NE(line.find("ParticleSystem on Effect"), std::string::npos) << line;
        }
        c.check(*system);
    }
}

TEST(ParticleFields, RendererReadsItsSettingsAndRefusesBadOnes) {
    Scene scene;
    GameObject* object = GameObject::Create("Streamers");
    auto* system = object->AddComponent<ParticleSystem>();
    // The system finds its renderer on the same object, so there is none until the component is
    // added, and adding it later still works.
    EXPECT_EQ(system->GetRenderer(), nullptr);
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(system->GetRenderer(), renderer);
    EXPECT_EQ(renderer->SortingLayerName(), "Default");
    EXPECT_EQ(renderer->SortingOrder(), 0);

    {
        // The inner scope ends this capture before the one further down begins, so the sinks are
        // restored in order and the second count starts at zero.
        LogCapture log;
        renderer->ReadFields(json::parse(R"({"sortingLayerName": "UI", "sortingOrder": 5,
            "sprite": "GUI/Sprite/Effect/Streamer.png", "renderMode": "Stretch", "lengthScale": 3,
            "velocityScale": 0.01, "material": "Additive"})"));
        EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_EQ(renderer->SortingLayerName(), "UI");
    EXPECT_EQ(renderer->SortingOrder(), 5);
    EXPECT_EQ(renderer->Sprite(), "GUI/Sprite/Effect/Streamer.png");
    EXPECT_EQ(renderer->GetRenderMode(), ParticleSystemRenderer::RenderMode::Stretch);
    EXPECT_FLOAT_EQ(renderer->LengthScale(), 3);
    EXPECT_FLOAT_EQ(renderer->VelocityScale(), 0.01f);
    EXPECT_EQ(renderer->MaterialName(), "Additive");

    LogCapture log;
    renderer->ReadFields(json::parse(
        R"({"sortingLayerName": "", "sortingOrder": 99999, "renderMode": "Mesh", "sprite": 4, "lengthScale": -1})"));
    // Five bad fields, five warnings: the order and the length scale are clamped, the other three
    // are refused.
    EXPECT_EQ(log.lines.size(), 5u);
    // A refused field keeps the value of the earlier read, not the default: the layer stays "UI"
    // and does not fall back to "Default". The render mode and the sprite below follow the same
    // rule.
    EXPECT_EQ(renderer->SortingLayerName(), "UI");
    EXPECT_EQ(renderer->SortingOrder(), ParticleSystemRenderer::MAX_SORTING_ORDER);
    EXPECT_EQ(renderer->GetRenderMode(), ParticleSystemRenderer::RenderMode::Stretch);
    EXPECT_EQ(renderer->Sprite(), "GUI/Sprite/Effect/Streamer.png");
    EXPECT_FLOAT_EQ(renderer->LengthScale(), 0);
    // The setter clamps as the field reader does, here at the lower end.
    renderer->SetSortingOrder(-40000);
    EXPECT_EQ(renderer->SortingOrder(), ParticleSystemRenderer::MIN_SORTING_ORDER);
}

}  // namespace
