// The attribution service as the game uses it: started with the app's configuration, asked for
// its state and identifiers, told of conversion events (by token) and of ad revenue. Every answer
// runs on the main thread, never inside the call that asked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IAttributionService {
public:
    enum class Environment { SANDBOX = 0, PRODUCTION = 1 };
    enum class LogLevel { VERBOSE = 0, DEBUG = 1, INFO = 2, WARN = 3, ERROR = 4, SUPPRESS = 5 };

    struct Config {
        // Issued by the service for this app (12 characters); a secret of the deployment.
        std::string appToken;
        Environment environment = Environment::PRODUCTION;
        LogLevel logLevel = LogLevel::WARN;
    };
    // Where the install came from; the service may not know.
    struct AttributionRecord {
        std::string network;
        std::string campaign;
    };
    struct Event {
        // Issued by the service for each kind of event (6 characters).
        std::string token;
        std::vector<std::pair<std::string, std::string>> callbackParameters;
    };
    struct AdRevenue {
        // The service's name for the ad mediation service that paid.
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network;
        std::string adUnit;
        std::string placement;
    };

    virtual ~IAttributionService() = default;

    virtual void Start(const Config& config) = 0;
    virtual void IsEnabled(std::function<void(bool)> answer) = 0;
    // The service's identifier of this device; empty while it has none yet.
    virtual void GetAdid(std::function<void(const std::string&)> answer) = 0;
    virtual void GetAttribution(std::function<void(const std::optional<AttributionRecord>&)> answer) = 0;
    // The device's advertising identifier.
    virtual void GetAdvertisingId(std::function<void(const std::string&)> answer) = 0;
    virtual void TrackEvent(const Event& event) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};
