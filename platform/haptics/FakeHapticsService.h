// Haptics for tests and headless runs: every preset played, in order, and nothing felt.
#pragma once

#include <vector>

#include "platform/haptics/IHapticsService.h"

class FakeHapticsService final : public IHapticsService {
public:
    void Play(HapticPreset preset) override { played.push_back(preset); }

    const std::vector<HapticPreset>& Played() const { return played; }
    // Every preset since the last call.
    std::vector<HapticPreset> TakePlayed() {
        std::vector<HapticPreset> taken;
        taken.swap(played);
        return taken;
    }

private:
    std::vector<HapticPreset> played;
};
