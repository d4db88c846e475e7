// The preset table.
#include "platform/haptics/HapticPattern.h"

// Maps each haptic preset to a fixed pattern and to its name; both switches list the same five
// presets, so a new preset needs a case in each.
HapticPattern HapticPattern::Of(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SELECTION:
            return {0.15f, 12};
        case HapticPreset::SUCCESS:
            return {0.5f, 180};
        case HapticPreset::LIGHT_IMPACT:
            return {0.3f, 25};
        case HapticPreset::MEDIUM_IMPACT:
            return {0.55f, 40};
        case HapticPreset::HEAVY_IMPACT:
            return {0.85f, 60};
    }
    // A value outside the cases gets the default pattern rather than a failure.
    return {};
}

const char* HapticPattern::Name(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SELECTION:
            return "SELECTION";
        case HapticPreset::SUCCESS:
            return "SUCCESS";
        case HapticPreset::LIGHT_IMPACT:
            return "LIGHT_IMPACT";
        case HapticPreset::MEDIUM_IMPACT:
            return "MEDIUM_IMPACT";
        case HapticPreset::HEAVY_IMPACT:
            return "HEAVY_IMPACT";
    }
    // Likewise for such a value, so callers always receive a printable string.
    return "UNKNOWN";
}
