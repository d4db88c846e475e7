// The haptic presets as rumbles, the service slot, and the local service on a machine without a
// haptic device.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/haptics/FakeHapticsService.h"
#include "platform/haptics/HapticPattern.h"
#include "platform/haptics/HapticsService.h"
#include "platform/haptics/LocalHapticsService.h"

namespace {

// Checks the rumble chosen for each preset, the process-wide slot that hands out the current
// haptics service, and the local service where there is no device. The presets are listed here by
// hand because the loops below go through this array; a preset missing from it would go unchecked.
// Callers reach a service through DefaultInstance, so a fake placed in the slot sees their calls,
// and an empty slot leads back to the local service.
const HapticPreset ALL[] = {HapticPreset::SELECTION, HapticPreset::SUCCESS, HapticPreset::LIGHT_IMPACT,
                            HapticPreset::MEDIUM_IMPACT, HapticPreset::HEAVY_IMPACT};

TEST(HapticPattern, EveryPresetIsAFeltRumbleAndTheImpactsRiseInStrength) {
    std::set<std::string> names;
    for (const HapticPreset preset : ALL) {
        const HapticPattern pattern = HapticPattern::Of(preset);
        EXPECT_GT(pattern.strength, 0.0f) << HapticPattern::Name(preset);
        EXPECT_LE(pattern.strength, 1.0f) << HapticPattern::Name(preset);
        EXPECT_GT(pattern.milliseconds, 0u) << HapticPattern::Name(preset);
        // Short enough that taps in quick succession do not blur into one buzz.
        EXPECT_LE(pattern.milliseconds, 250u) << HapticPattern::Name(preset);
        names.insert(HapticPattern::Name(preset));
    }
    // The set drops repeated names, so equal sizes mean that no two presets share one.
    EXPECT_EQ(names.size(), std::size(ALL));
    const auto strength = [](HapticPreset preset) { return HapticPattern::Of(preset).strength; };
    EXPECT_LT(strength(HapticPreset::SELECTION), strength(HapticPreset::LIGHT_IMPACT));
    EXPECT_LT(strength(HapticPreset::LIGHT_IMPACT), strength(HapticPreset::MEDIUM_IMPACT));
    EXPECT_LT(strength(HapticPreset::MEDIUM_IMPACT), strength(HapticPreset::HEAVY_IMPACT));
    EXPECT_GT(HapticPattern::Of(HapticPreset::SUCCESS).milliseconds,
              HapticPattern::Of(HapticPreset::HEAVY_IMPACT).milliseconds)
        << "the success pattern is the long one";
}

TEST(HapticsService, AFakeInTheSlotRecordsAndEmptyingItBringsBackTheLocalOne) {
    auto fake = std::make_shared<FakeHapticsService>();
    HapticsService::SetDefaultInstance(fake);
    HapticsService::DefaultInstance()->Play(HapticPreset::SUCCESS);
    HapticsService::DefaultInstance()->Play(HapticPreset::SELECTION);
    // TakePlayed hands over the records in the order played and empties the list, while Played
    // merely looks at it.
    EXPECT_EQ(fake->TakePlayed(),
              (std::vector<HapticPreset>{HapticPreset::SUCCESS, HapticPreset::SELECTION}));
    EXPECT_TRUE(fake->Played().empty());

    // A long headless run never takes them: the latest are kept, the rest forgotten.
    for (int i = 0; i < 100000; ++i) {
        fake->Play(HapticPreset::LIGHT_IMPACT);
    }
    // A different preset is played last, so finding it at the end shows that the oldest records
    // are dropped and not the newest.
    fake->Play(HapticPreset::HEAVY_IMPACT);
    EXPECT_LE(fake->Played().size(), FakeHapticsService::MAX_RECORDS);
    EXPECT_EQ(fake->Played().back(), HapticPreset::HEAVY_IMPACT);

    HapticsService::SetDefaultInstance(nullptr);
    // The cast gives null both for another type and for a null instance, so this one check covers
    // either failure.
    EXPECT_NE(dynamic_cast<LocalHapticsService*>(HapticsService::DefaultInstance()), nullptr);
    // Empties the slot again for whichever test runs next in this process.
    HapticsService::SetDefaultInstance(nullptr);
}

TEST(LocalHapticsService, WithoutAHapticDeviceEveryPresetIsANoOp) {
    LocalHapticsService local;
    // The outcome depends on the hardware, so a machine with a device skips the test instead of
    // rumbling and failing.
    if (local.HasDevice()) {
        GTEST_SKIP() << "this machine has a rumble device";
    }
    for (const HapticPreset preset : ALL) {
        // There is no result to compare; returning normally for every preset is what is being
        // tested.
        local.Play(preset);
    }
    EXPECT_FALSE(local.HasDevice());
}

}  // namespace
