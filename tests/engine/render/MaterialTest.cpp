// Materials read from JSON: every kind of parameter, copies that do not share, and malformed
// entries skipped with the rest kept.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

TEST(Material, ReadsEveryKindAndCopiesAreIndependent) {
    const auto root = nlohmann::json::parse(R"({"shader": "Liquid",
        "floats": {"waterLineK": 0.5, "bad": "x"}, "ints": {"waterLineMaxIndex": 3},
        "colors": {"_Color": "#FF000080"}, "floatArrays": {"waterLineBs": [0.1, 0.2]},
        "colorArrays": {"waterColors": ["#00FF00", [0, 0, 1, 1]]},
        "textureScales": {"_EffectTex": [1, 2]}, "textures": {"_EffectTex": "GameElement/Texture/Bubbles"}})");
    // The "bad" float holds a string on purpose, so stderr logging is off for this parse. It goes
    // back on before ASSERT_NE, which returns from the test on failure and would otherwise leave
    // it off for later tests.
    Log::SetStderrEnabled(false);
    const auto shared = Material::FromJson(root, "test");
    Log::SetStderrEnabled(true);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Shader(), "Liquid");
    EXPECT_FLOAT_EQ(shared->GetFloat("waterLineK"), 0.5f);
    EXPECT_FALSE(shared->HasFloat("bad"));
    EXPECT_EQ(shared->GetInt("waterLineMaxIndex"), 3);
    // The last two hex digits are alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(shared->GetColor("_Color").a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(shared->GetFloatArray("waterLineBs").size(), 2u);
    // One array may mix hex strings and number lists; this entry is the list form.
    EXPECT_EQ(shared->GetColorArray("waterColors")[1], Color(0, 0, 1, 1));
    EXPECT_EQ(shared->GetTextureScale("_EffectTex"), Vector2(1, 2));
    // A name with no entry reads as scale 1, not 0.
    EXPECT_EQ(shared->GetTextureScale("missing"), Vector2(1, 1));
    Material copy = *shared;
    copy.SetFloat("waterLineK", -1);
    EXPECT_FLOAT_EQ(shared->GetFloat("waterLineK"), 0.5f);
    Log::SetStderrEnabled(false);
    // A root that is an array, not an object, gives null rather than an empty material.
    EXPECT_EQ(Material::FromJson(nlohmann::json::array(), "test"), nullptr);
    Log::SetStderrEnabled(true);
}
