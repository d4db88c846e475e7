// The install identifier is 32 hexadecimal digits from the system's random source; a file that
// holds anything else is replaced by a new one.
#include "platform/analytics/LocalAttributionService.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/DurableFile.h"

namespace {

// Answers attribution queries from local state and writes the start, tracked events and ad revenue
// to the event log through Record. Each query goes through AnswerLater, which posts the caller's
// function to the main thread queue with a value fixed when the question was asked. Start sets the
// flag that IsEnabled and GetAdid consult, so asking earlier yields false and an empty identifier;
// tracking does not consult it. InstallId loads or makes the identifier once, then answers from
// memory.
constexpr std::size_t INSTALL_ID_LENGTH = 32;

// Accepts just what NewInstallId produces: upper-case digits fail, and a file holding them gets a
// new identifier.
bool IsInstallId(const std::string& text) {
    return text.size() == INSTALL_ID_LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewInstallId() {
    std::random_device source;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string id;
    while (id.size() < INSTALL_ID_LENGTH) {
        // One draw supplies up to eight digits, taken four bits at a time from the low end: a draw
        // ending in 0x2f adds 'f', then '2'. With 32-bit draws, four of them fill the 32 digits.
        unsigned bits = source();
        for (int i = 0; i < 8 && id.size() < INSTALL_ID_LENGTH; ++i, bits >>= 4) {
            id += DIGITS[bits & 0xf];
        }
    }
    return id;
}

const char* EnvironmentName(IAttributionService::Environment environment) {
    return environment == IAttributionService::Environment::PRODUCTION ? "production" : "sandbox";
}

const char* LogLevelName(IAttributionService::LogLevel level) {
    using Level = IAttributionService::LogLevel;
    switch (level) {
        case Level::VERBOSE:
            return "verbose";
        case Level::DEBUG:
            return "debug";
        case Level::INFO:
            return "info";
        case Level::WARN:
            return "warn";
        case Level::ERROR:
            return "error";
        case Level::SUPPRESS:
            return "suppress";
    }
    // Reached just by a value outside the named levels.
    return "?";
}

}  // namespace

LocalAttributionService::LocalAttributionService(Options givenOptions) : options(std::move(givenOptions)) {}

// The value parameter is decayed, so the posted function owns a copy even where A is a const
// reference; a reference to a temporary would be gone by the time the queue runs it.
template <class A>
void LocalAttributionService::AnswerLater(std::function<void(A)> answer, std::decay_t<A> value) {
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, answer = std::move(answer), value = std::move(value)] {
        if (!token.expired() && answer) {
            answer(value);
        }
    });
}

void LocalAttributionService::Start(const Config& config) {
    started = true;
    Record("start", {{"environment", EnvironmentName(config.environment)},
                     {"log_level", LogLevelName(config.logLevel)},
                     {"app_token_set", !config.appToken.empty()}});
}

void LocalAttributionService::IsEnabled(std::function<void(bool)> answer) {
    AnswerLater<bool>(std::move(answer), started);
}

void LocalAttributionService::GetAdid(std::function<void(const std::string&)> answer) {
    // Before Start the identifier is not even looked up, so no file is read or created.
    AnswerLater<const std::string&>(std::move(answer), started ? InstallId() : std::string());
}

void LocalAttributionService::GetAttribution(
    std::function<void(const std::optional<AttributionRecord>&)> answer) {
    AnswerLater<const std::optional<AttributionRecord>&>(std::move(answer), std::nullopt);
}

void LocalAttributionService::GetAdvertisingId(std::function<void(const std::string&)> answer) {
    AnswerLater<const std::string&>(std::move(answer), NO_ADVERTISING_ID);
}

void LocalAttributionService::TrackEvent(const Event& event) {
    const auto named = options.eventNames.find(event.token);
    // Starting from an object makes an event without parameters show {} instead of null.
    nlohmann::json callback = nlohmann::json::object();
    for (const auto& [name, value] : event.callbackParameters) {
        callback[name] = value;
    }
    // A token missing from the settings still produces a line, under the name "unknown".
    Record("event", {{"event", named != options.eventNames.end() ? named->second : std::string("unknown")},
                     {"callback_parameters", callback}});
}

void LocalAttributionService::TrackAdRevenue(const AdRevenue& revenue) {
    Record("ad_revenue", {{"source", revenue.source},
                          {"revenue", revenue.revenue},
                          {"currency", revenue.currency},
                          {"network", revenue.network},
                          {"ad_unit", revenue.adUnit},
                          {"placement", revenue.placement}});
}

const std::string& LocalAttributionService::InstallId() {
    if (!installId.empty()) {
        return installId;
    }
    std::error_code error;
    // A missing file makes file_size fail and ends in a new identifier. The size must match
    // exactly: 32 digits followed by a newline are 33 bytes, so that file is replaced too.
    if (std::filesystem::file_size(options.installIdFile, error) == INSTALL_ID_LENGTH && !error) {
        std::ifstream in(options.installIdFile, std::ios::binary);
        std::string kept(INSTALL_ID_LENGTH, '\0');
        if (in.read(kept.data(), static_cast<std::streamsize>(kept.size())) && IsInstallId(kept)) {
            installId = std::move(kept);
            return installId;
        }
    }
    // Set before the write, so a failure to store it still leaves one stable identifier for this
    // run.
    installId = NewInstallId();
    std::filesystem::path temporary = options.installIdFile;
    temporary += ".tmp";
    std::string failure;
    std::filesystem::create_directories(options.installIdFile.parent_path(), error);
    if (!DurableFile::WriteAtomically(options.installIdFile, temporary, installId.data(), installId.size(),
                                      failure)) {
        Log::Warning("Attribution: the install identifier could not be kept: " + failure);
    }
    return installId;
}

void LocalAttributionService::Record(const std::string& name, const nlohmann::json& parameters) {
    // Without a log the lines are dropped, while the queries keep working.
    if (options.log) {
        options.log->Append(EventLog::FormatLine(SERVICE_NAME, name, parameters));
    }
}
