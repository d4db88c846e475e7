// An attribution service for tests: each answer is scripted (how many times it is asked before it
// says yes, or before the identifier is known), answers go through the main-thread queue like the
// real service's, and what was tracked is kept for the test to read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/IAttributionService.h"

class FakeAttributionService final : public IAttributionService {
public:
    struct Script {
        // Asks answered "not enabled" before the first "enabled"; negative: never enabled.
        int enabledAfterAsks = 0;
        // Asks answered with an empty identifier before the first `adid`; negative: never.
        int adidAfterAsks = 0;
        std::string adid = "fake-adid";
        std::optional<AttributionRecord> record;
        std::string advertisingId = "fake-advertising-id";
    };

    void SetScript(Script next) { script = std::move(next); }

    void Start(const Config& config) override { configs.push_back(config); }
    void IsEnabled(std::function<void(bool)> answer) override;
    void GetAdid(std::function<void(const std::string&)> answer) override;
    void GetAttribution(std::function<void(const std::optional<AttributionRecord>&)> answer) override;
    void GetAdvertisingId(std::function<void(const std::string&)> answer) override;
    void TrackEvent(const Event& event) override { events.push_back(event); }
    void TrackAdRevenue(const AdRevenue& revenue) override { revenues.push_back(revenue); }

    // What the game asked for.
    const std::vector<Config>& Starts() const { return configs; }
    int EnabledAsks() const { return enabledAsks; }
    int AdidAsks() const { return adidAsks; }
    int AttributionAsks() const { return attributionAsks; }
    int AdvertisingIdAsks() const { return advertisingIdAsks; }
    const std::vector<Event>& Events() const { return events; }
    const std::vector<AdRevenue>& Revenues() const { return revenues; }
    // The tokens tracked, in order.
    std::vector<std::string> Tokens() const;
    void ClearTracked() {
        events.clear();
        revenues.clear();
    }

private:
    Script script;
    std::vector<Config> configs;
    int enabledAsks = 0;
    int adidAsks = 0;
    int attributionAsks = 0;
    int advertisingIdAsks = 0;
    std::vector<Event> events;
    std::vector<AdRevenue> revenues;
    // Posted answers hold this weakly: a fake destroyed first is never called back.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
