// The rewarded-ad model: the kinds of ads, their events and the payloads of the ad messages, the
// configured units, and the state the ad manager works on (the units by type, the pending finish
// task and the two queues the frame loop empties one entry at a time).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Singleton.h"

class Base_AdCtrl;

class Model_Ad : public Singleton<Model_Ad> {
public:
    // The values 1, 2 and 4 to 7 are reserved.
    enum class AdType { NONE = 0, REWARDED = 3 };
    // NATIVE_NETWORK and AUDIO_AD are reserved.
    enum class AdPlatform { NONE = 0, MEDIATION = 1, NATIVE_NETWORK = 2, AUDIO_AD = 3 };
    enum class AdEvent {
        INIT = 0,
        LOAD = 1,
        SHOW = 2,
        CLICK = 3,
        OPEN = 4,
        CLOSED = 5,
        EARN = 6,
        REGIST = 7,
        PAID = 8
    };
    enum class AdResult { FAIL = 0, SUCCESS = 1 };

    // The enumerators' own names, for log lines and the script driver's state ("?" for a value
    // outside the enumeration).
    static const char* TypeName(AdType type);
    static const char* EventName(AdEvent event);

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

        // Type, event, result, placement and network; never the unit id, a deployment setting.
        std::string TraceText() const;
    };

    // The payload of ON_AD_GET_PAID.
    struct AdPaidInfo {
        Model_Ad::AdValue AdValue;
        std::optional<Model_Ad::AdBaseInfo> AdBaseInfo;
        std::string Placement;
        std::string Network;

        std::string TraceText() const;
    };

    // Makes the controller of a configured unit.
    using AdCtrlFactory = std::shared_ptr<Base_AdCtrl> (*)();

    struct AdConfig {
        AdPlatform platform = AdPlatform::NONE;
        AdType type = AdType::NONE;
        // The remote-configuration key holding the unit id.
        std::string remoteConfigKey;
        AdCtrlFactory adCtrlType = nullptr;
    };

    // The units of one type, used in turn.
    struct AdCtrlGroup {
        Model_Ad::AdType AdType = Model_Ad::AdType::NONE;
        std::vector<std::shared_ptr<Base_AdCtrl>> AdCtrls;
        // Where the next search for a ready unit starts.
        int Index = 0;

        // The first unit from Index on (going round) that can show now; Index moves to it.
        bool TryGetReadyAd(std::shared_ptr<Base_AdCtrl>& adCtrl);
        // Index + 1, back to 0 after the last unit.
        void ChangeIndex();
    };

    // The caller's action of the last show, waiting for the event that completes it.
    struct AdFinishTask {
        std::function<void()> action;
        Model_Ad::AdType adType = Model_Ad::AdType::NONE;
        Model_Ad::AdEvent adEvent = Model_Ad::AdEvent::EARN;
    };

    // The two rewarded units, in their order of use.
    static const std::vector<AdConfig> AD_CONFIGS;

    // At most one task is pending.
    std::optional<AdFinishTask> finishTask;
    std::map<AdType, AdCtrlGroup> adCtrlDict;
    // Finished actions waiting for the frame loop.
    std::deque<std::function<void()>> adCallBackQueue;
    // Units waiting for the frame loop to start their load.
    std::deque<std::shared_ptr<Base_AdCtrl>> adRequestQueue;

private:
    friend class Singleton<Model_Ad>;
    Model_Ad() = default;
};
