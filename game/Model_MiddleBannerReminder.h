// The short reminder banner's modes and their texts, and the face its controller shows the flow,
// so that the flow can start the banner without knowing the screen's classes.
#pragma once

#include <map>

#include "framework/LocalizationData.h"

class Model_MiddleBannerReminder {
public:
    enum class ReminderMode { AD_NOT_READY = 0, CHALLENGE_MODE_DISABLE_THEME = 1 };

    static inline const std::map<ReminderMode, LocalizationData::ContentType> ReminderModeContentTypeDict = {
        {ReminderMode::AD_NOT_READY, LocalizationData::ContentType::TIP_ADS_NOT_READY},
        {ReminderMode::CHALLENGE_MODE_DISABLE_THEME, LocalizationData::ContentType::TIP_CHALLENGE_MODE_DISABLE_THEME},
    };

    // Implemented by the banner's controller, a component on the banner's object.
    class Banner {
    public:
        virtual ~Banner() = default;
        // Shows the banner's text for `mode` and plays its show; it announces the end itself.
        virtual void Init(ReminderMode mode) = 0;
    };
};
