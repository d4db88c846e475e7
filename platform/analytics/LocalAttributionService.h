// The desktop game's attribution service: it knows of no install source (every install is
// organic, its record absent), identifies this install by a random identifier kept in the user
// folder, reports itself enabled once started, and records tracked events and revenue as lines of
// the local event log. An event's line names it by the settings key its token was issued under;
// tokens themselves are never written.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/analytics/EventLog.h"
#include "platform/analytics/IAttributionService.h"

class LocalAttributionService final : public IAttributionService {
public:
    static constexpr const char* SERVICE_NAME = "attribution";
    static constexpr const char* INSTALL_ID_FILE_NAME = "attribution-install-id";
    // A desktop has no advertising identifier; this is what a phone answers when ad tracking is
    // limited.
    static inline const std::string NO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";

    struct Options {
        std::shared_ptr<EventLog> log;
        std::filesystem::path installIdFile;
        // token -> the name its line shows.
        std::map<std::string, std::string> eventNames;
    };

    explicit LocalAttributionService(Options options);

    void Start(const Config& config) override;
    void IsEnabled(std::function<void(bool)> answer) override;
    void GetAdid(std::function<void(const std::string&)> answer) override;
    void GetAttribution(std::function<void(const std::optional<AttributionRecord>&)> answer) override;
    void GetAdvertisingId(std::function<void(const std::string&)> answer) override;
    void TrackEvent(const Event& event) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

    // The install identifier: read from its file, or made and kept there on first use.
    const std::string& InstallId();

private:
    template <class A>
    void AnswerLater(std::function<void(A)> answer, std::decay_t<A> value);
    void Record(const std::string& name, const nlohmann::json& parameters);

    Options options;
    bool started = false;
    std::string installId;
    // Posted answers hold this weakly: once the service is gone they do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
