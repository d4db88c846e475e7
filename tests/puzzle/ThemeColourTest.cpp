// Every liquid colour stays itself in every content theme: each of the twelve colours is drawn
// with each theme's shipped material and texture on the software renderer, and the drawn colour
// is measured in CIE Lab. Colours are told apart with the CIEDE2000 colour difference.
//
// What is measured: a tube of three slots of one colour; in the middle slot, three rows (a fifth,
// half and four fifths up the band) across the inner 70 % of the width, which is what the player
// reads as the band's colour (the outer walls are under the glass). Each row's colour is the
// per-channel median of its samples, so a passing bubble, sparkle or vein does not decide it.
//
// The rules: every row is nearest its own palette colour, and any row of one colour differs from
// any row of another by at least MIN_DIFFERENCE. The palette's own closest pair (orange and sand)
// is 16.6 apart; 10 is far above what a player notices side by side (about 2 to 5) while leaving
// a look room for its shading, sheen and glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/MaterialTextures.h"
#include "puzzle/LiquidImage.h"
#include "puzzle/Model_Content.h"
#include "tests/support/HeadlessEngine.h"

namespace {

constexpr double MIN_DIFFERENCE = 10;
constexpr int THEMES = 9;
constexpr int COLOURS = 12;
const std::string kDataDir = POURLUME_TEST_SOURCE_DIR "/../data/";
const char* const PALETTE[COLOURS] = {"#E45557", "#8F41C6", "#4BCB49", "#FE961D", "#3671E5", "#1FB3D2",
                                      "#DFBB90", "#FFA4A5", "#E9F1F1", "#8E4040", "#BAACE1", "#638F77"};
const char* const NAMES[COLOURS] = {"red",   "violet", "green", "orange", "blue", "cyan",
                                    "sand",  "pink",   "white", "maroon", "lilac", "sage"};
const char* const LOOKS[THEMES] = {"plain",    "glossy", "bubbly",  "striped", "sparkling",
                                   "frosted",  "neon rim", "marbled", "gradient"};

struct Lab {
    double L, a, b;
};

double Linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// sRGB (D65) to CIE Lab.
Lab ToLab(double r8, double g8, double b8) {
    const double r = Linear(r8), g = Linear(g8), b = Linear(b8);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180 / 3.14159265358979323846; }
double Radians(double degrees) { return degrees * 3.14159265358979323846 / 180; }

// CIEDE2000 (Sharma, Wu and Dalal's formulation), unit weights.
double DeltaE2000(Lab p, Lab q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = c1p == 0 ? 0 : hue(p.b, a1), h2 = c2p == 0 ? 0 : hue(q.b, a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    }
    const double dL = q.L - p.L, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lMean = (p.L + q.L) / 2, cMeanP = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        hMean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMeanP, 7);
    const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cMeanP, sh = 1 + 0.015 * cMeanP * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

Lab PaletteLab(int colour) {
    const Color c = Color::FromHex(static_cast<std::uint32_t>(std::stoul(PALETTE[colour] + 1, nullptr, 16)));
    return ToLab(c.r * 255, c.g * 255, c.b * 255);
}

std::shared_ptr<Sprite> ShippedSprite(const std::string& key) {
    return Sprite::LoadAsset(kDataDir + key.substr(0, key.rfind('.')) + ".svg");
}

TEST(ColourDifference, MatchesThePublishedPairs) {
    // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's test data.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

class ThemeColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        MaterialTextures::SetResolver(ShippedSprite);
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    void TearDown() override { MaterialTextures::SetResolver(nullptr); }

    // The three rows of colour `colour` drawn in theme `theme` (0-based), bottom row first.
    std::array<Lab, 3> DrawnRows(int theme, int colour) {
        char path[160];
        std::snprintf(path, sizeof path, "%sGameElement/Material/Content/Content/WaterEffect%02d.json", kDataDir.c_str(),
                      theme);
        const std::shared_ptr<Material> shipped = Material::LoadAsset(path);
        EXPECT_NE(shipped, nullptr) << path;
        auto material = std::make_shared<Material>(*shipped);
        const Color c = Color::FromHex(static_cast<std::uint32_t>(std::stoul(PALETTE[colour] + 1, nullptr, 16)));
        material->SetColorArray("waterColors", {c, c, c, Color::Clear()});
        material->SetFloatArray("waterLineBs", {0.25f, 0.5f, 0.75f, 0});
        material->SetInt("waterLineMaxIndex", 2);
        // The tube's liquid: 80 x 360 with its half-circle bottom, centred on the screen.
        GameObject* node = GameObject::Create("IMG_Content", root);
        node->Transform().SetSizeDelta({80, 360});
        node->AddComponent<LiquidImage>()->SetMaterial(material);
        engine.Step();
        std::array<Lab, 3> rows{};
        const float heights[3] = {0.2f, 0.5f, 0.8f};
        for (int row = 0; row < 3; ++row) {
            // The middle slot runs from 90 below the centre up to the centre.
            const float y = -90 + 90 * heights[row];
            std::vector<int> r, g, b;
            for (float x = -28; x <= 28; x += 4) {
                const Pixel p = ReadPixel(engine, static_cast<int>(engine.Width() / 2 + x),
                                          static_cast<int>(engine.Height() / 2 - y));
                r.push_back(p.r);
                g.push_back(p.g);
                b.push_back(p.b);
            }
            const auto median = [](std::vector<int>& v) {
                std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
                return static_cast<double>(v[v.size() / 2]);
            };
            rows[static_cast<std::size_t>(row)] = ToLab(median(r), median(g), median(b));
        }
        Object::Destroy(node);
        engine.Step();
        return rows;
    }

    Engine engine{HeadlessSettings(540, 960)};
    GameObject* root = nullptr;
};

TEST_F(ThemeColourTest, EveryColourStaysNearestItselfAndApartFromTheOthersInEveryTheme) {
    ASSERT_EQ(Model_Content::GetThemeNum(), THEMES);
    std::array<Lab, COLOURS> palette{};
    for (int k = 0; k < COLOURS; ++k) {
        palette[static_cast<std::size_t>(k)] = PaletteLab(k);
    }
    for (int theme = 0; theme < THEMES; ++theme) {
        std::array<std::array<Lab, 3>, COLOURS> drawn{};
        for (int colour = 0; colour < COLOURS; ++colour) {
            drawn[static_cast<std::size_t>(colour)] = DrawnRows(theme, colour);
        }
        for (int colour = 0; colour < COLOURS; ++colour) {
            for (int row = 0; row < 3; ++row) {
                const Lab seen = drawn[static_cast<std::size_t>(colour)][static_cast<std::size_t>(row)];
                int nearest = 0;
                for (int k = 1; k < COLOURS; ++k) {
                    if (DeltaE2000(seen, palette[static_cast<std::size_t>(k)]) <
                        DeltaE2000(seen, palette[static_cast<std::size_t>(nearest)])) {
                        nearest = k;
                    }
                }
                EXPECT_EQ(nearest, colour) << LOOKS[theme] << ": " << NAMES[colour] << " row " << row
                                           << " reads as " << NAMES[nearest];
            }
        }
        for (int i = 0; i < COLOURS; ++i) {
            for (int j = i + 1; j < COLOURS; ++j) {
                double closest = 1e9;
                for (const Lab& p : drawn[static_cast<std::size_t>(i)]) {
                    for (const Lab& q : drawn[static_cast<std::size_t>(j)]) {
                        closest = std::min(closest, DeltaE2000(p, q));
                    }
                }
                EXPECT_GE(closest, MIN_DIFFERENCE) << LOOKS[theme] << ": " << NAMES[i] << " and " << NAMES[j];
            }
        }
    }
}

}  // namespace
