// The second analytics service as the game uses it: started once, then custom events with named
// text fields.
#pragma once

#include <map>
#include <string>

class IGameMetricsService {
public:
    using Fields = std::map<std::string, std::string>;

    virtual ~IGameMetricsService() = default;

    virtual void Initialize() = 0;
    // Events before Initialize are not recorded.
    virtual void LogCustomEvent(const std::string& name, const Fields& fields) = 0;
};
