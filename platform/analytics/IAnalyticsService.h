// The analytics service as the game uses it: a check of its dependencies before first use, a
// switch for collection, events with named text or integer parameters, and user properties.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

class IAnalyticsService {
public:
    enum class DependencyStatus {
        AVAILABLE = 0,
        UNAVAILABLE_DISABLED = 1,
        UNAVAILABLE_INVALID = 2,
        UNAVAILABLE_MISSING = 3,
        UNAVAILABLE_PERMISSION = 4,
        UNAVAILABLE_UPDATEABLE = 5,
        UNAVAILABLE_UPDATING = 6,
        UNAVAILABLE_OTHER = 7,
    };
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t> value;
    };
    // Runs on the main thread once the check has ended, never inside the call that started it.
    using DependencyCompletion = std::function<void(DependencyStatus)>;

    virtual ~IAnalyticsService() = default;

    // Checks (and where it can, repairs) what the service needs before it is used.
    virtual void CheckAndFixDependenciesAsync(DependencyCompletion onComplete) = 0;
    // Nothing is recorded while collection is off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    // The status as the log names it ("Available", "UnavailableMissing", ...).
    static const char* StatusName(DependencyStatus status);
};
