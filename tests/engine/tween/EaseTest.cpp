// The easing curves: pinned ends, published mid values, the mirror relations between In, Out and
// InOut, and the name lookup used by templates.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The loop walks the enum's underlying integers, so it needs Linear to be the first curve,
// InOutBounce the last and no gaps between them. A curve added after InOutBounce would escape the
// tests that go through this list.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        all.push_back(static_cast<Ease>(i));
    }
    return all;
}

// The In / Out / InOut triples, in the enum's order after Linear.
struct Family {
    Ease in;
    Ease out;
    Ease inOut;
};

// Each pass takes three neighbouring enum values, and the step of 3 lands on the next In curve.
// The enum must therefore keep the order In, Out, InOut within each family; one value out of place
// would shift every later triple.
std::vector<Family> Families() {
    std::vector<Family> families;
    for (int i = static_cast<int>(Ease::InQuad); i <= static_cast<int>(Ease::InBounce); i += 3) {
        families.push_back({static_cast<Ease>(i), static_cast<Ease>(i + 1), static_cast<Ease>(i + 2)});
    }
    return families;
}

}  // namespace

TEST(Ease, EveryCurveIsPinnedAtBothEndsAndClampsOutside) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        // The ends are compared exactly, without a tolerance, because a curve that ended a hair
        // below 1 would leave an eased value short of its target.
        EXPECT_EQ(EvaluateEase(ease, 0), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so ordinary clamping can let it slip through. It has
        // to come out as 0, like an input before the start.
        EXPECT_EQ(EvaluateEase(ease, std::nanf("")), 0.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Several rows follow from others. InOutQuad at 0.25 is InQuad at 0.5 halved, 0.25 / 2 =
    // 0.125. InBounce at 0.5 is 1 - 0.765625 = 0.234375, and half of that is InOutBounce at 0.25.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        // Amplitude 1, period 0.3: a quarter period in, the curve crosses 1; half-way it is 1 + 2^-6.
        {Ease::OutElastic, 0.075f, 1.0f},
        {Ease::OutElastic, 0.15f, 1.35355339f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        // The bounces land at 1/2.75, 2/2.75 and 2.5/2.75 and peak at 0.75, 0.9375 and 0.984375.
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 2.25f / 2.75f, 0.9375f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        // All rows share one assertion, so the trace is what tells a failing curve and input
        // apart.
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6);
    }
}

TEST(Ease, OutIsInMirroredAndInOutIsPointSymmetric) {
    for (const Family& f : Families()) {
        SCOPED_TRACE(EaseName(f.in));
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100;
            // Out is In turned by half a circle. For the quadratic pair at t = 0.25, In(0.75) =
            // 0.5625, so Out(0.25) must be 0.4375.
            EXPECT_NEAR(EvaluateEase(f.out, t), 1 - EvaluateEase(f.in, 1 - t), 2e-6) << "t=" << t;
            // Two inputs equally far from 0.5 must give values that add up to 1, which makes (0.5,
            // 0.5) the centre of symmetry.
            EXPECT_NEAR(EvaluateEase(f.inOut, t) + EvaluateEase(f.inOut, 1 - t), 1.0f, 2e-6) << "t=" << t;
        }
        EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 2e-6);
    }
}

TEST(Ease, InOutIsTheInCurveCompressedIntoTheFirstHalf) {
    // Back and Elastic scale their overshoot or period for InOut, so only the plain families qualify.
    for (const Family& f : Families()) {
        if (f.in == Ease::InBack || f.in == Ease::InElastic) {
            continue;
        }
        SCOPED_TRACE(EaseName(f.in));
        // The loop stops before t = 0.5 so that 2 * t stays below 1, inside the In curve. For
        // InCubic at t = 0.25 the right side is 0.125 / 2 = 0.0625.
        for (int i = 1; i < 50; ++i) {
            const float t = static_cast<float>(i) / 100;
            EXPECT_NEAR(EvaluateEase(f.inOut, t), EvaluateEase(f.in, 2 * t) / 2, 2e-6) << "t=" << t;
        }
    }
}

TEST(Ease, OnlyBackAndElasticLeaveTheUnitRangeAndOnlyTheyAndBounceTurnBack) {
    const std::set<Ease> overshooting = {Ease::InBack,    Ease::OutBack,    Ease::InOutBack,
                                         Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};
    const std::set<Ease> bouncing = {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce};
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        float lowest = 0;
        float highest = 0;
        bool monotone = true;
        float previous = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float v = EvaluateEase(ease, static_cast<float>(i) / 1000);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            // Each sample is compared with the one before it, and the 1e-6 slack keeps float
            // rounding on flat stretches from counting as a turn back.
            monotone = monotone && v >= previous - 1e-6f;
            previous = v;
        }
        const bool overshoots = overshooting.count(ease) != 0;
        // The equality checks both directions: a listed curve must leave the range by more than
        // 1e-3, and a curve that is not listed must stay within that margin.
        EXPECT_EQ(overshoots, lowest < -1e-3f || highest > 1 + 1e-3f);
        // An overshooting curve still starts at 0 and ends at 1, so it has to reverse somewhere.
        // Bounces reverse too, but inside the range.
        EXPECT_EQ(overshoots || bouncing.count(ease) != 0, !monotone);
    }
    // Out-back's single overshoot is the familiar 10 %.
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) {
        peak = std::max(peak, EvaluateEase(Ease::OutBack, static_cast<float>(i) / 1000));
    }
    EXPECT_NEAR(peak, 1.0998f, 1e-3);
}

TEST(Ease, NamesRoundTripAndUnknownNamesGiveNothing) {
    std::set<std::string> seen;
    for (Ease ease : AllEases()) {
        const std::string name = EaseName(ease);
        // The insertion reports false for a name already seen, so two curves sharing a name fail
        // here.
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(EaseFromName(name), ease) << name;
    }
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
    // The lookup is case-sensitive and matches whole names: wrong case, an empty name and a valid
    // name with a trailing letter each give no curve.
    EXPECT_EQ(EaseFromName("outback"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
    EXPECT_EQ(EaseFromName("OutBackX"), std::nullopt);
}
