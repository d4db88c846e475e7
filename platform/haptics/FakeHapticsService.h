// Haptics for tests and headless runs: the presets played, in order, and nothing felt. A run that
// never takes them keeps the latest MAX_RECORDS, so that a long unattended one does not grow.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/haptics/IHapticsService.h"

class FakeHapticsService final : public IHapticsService {
public:
    static constexpr std::size_t MAX_RECORDS = 4096;

    void Play(HapticPreset preset) override {
        if (played.size() >= MAX_RECORDS) {
            played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(played.size() / 2));
        }
        played.push_back(preset);
    }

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
