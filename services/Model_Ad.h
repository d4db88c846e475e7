// The kinds of ads the game shows, their events and the payloads of the ad messages.
#pragma once

#include <optional>
#include <string>

class Model_Ad {
public:
    // The values 1, 2 and 4 to 7 are reserved.
    enum class AdType { NONE = 0, REWARDED = 3 };
    // NATIVE_NETWORK and AUDIO_AD are reserved.
    enum class AdPlatform { NONE = 0, MEDIATION = 1, NATIVE_NETWORK = 2, AUDIO_AD = 3 };
    enum class AdEvent { INIT = 0, LOAD = 1, SHOW = 2, CLICK = 3, OPEN = 4, CLOSED = 5, EARN = 6, REGIST = 7, PAID = 8 };
    enum class AdResult { FAIL = 0, SUCCESS = 1 };

    struct AdBaseInfo {
        AdPlatform Platform = AdPlatform::NONE;
        AdType Type = AdType::NONE;
        // The ad unit id.
        std::string SlotId;

        AdBaseInfo() = default;
        AdBaseInfo(AdPlatform platform, AdType type, std::string slotId)
            : Platform(platform), Type(type), SlotId(std::move(slotId)) {}
        bool operator==(const AdBaseInfo&) const = default;
    };

    // The revenue of one impression.
    struct AdValue {
        double Value = 0;
        // The service's word for how exact Value is.
        std::string Precition;
        std::string CurrencyCode = "USD";
    };

    struct AdBaseEvent {
        // Absent for a unit without an id.
        std::optional<Model_Ad::AdBaseInfo> AdBaseInfo;
        bool IsReplaced = false;
        std::string Placement;
        // The network that served the ad.
        std::string Network;
    };

    // The payload of ON_ADS_STATE_CHANGED.
    struct AdEventInfo : AdBaseEvent {
        Model_Ad::AdEvent AdEvent = Model_Ad::AdEvent::INIT;
        Model_Ad::AdResult AdResult = Model_Ad::AdResult::FAIL;
        // Absent in every event the ad manager sends.
        std::optional<Model_Ad::AdValue> AdValue;
    };

    // The payload of ON_AD_GET_PAID.
    struct AdPaidInfo {
        Model_Ad::AdValue AdValue;
        std::optional<Model_Ad::AdBaseInfo> AdBaseInfo;
        std::string Placement;
        std::string Network;
    };
};
