// The size is looked up once and then counted, so an append costs one open and one write.
#include "platform/analytics/EventLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <utility>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"

namespace {

// Turns each event into one line of JSON text and appends it to a size-capped file. Text comes
// from FormatLine; Append checks it, has RotateIfFull make room, then writes and flushes. The two
// share the cached size, which is absent before the first append and again after a failed write,
// so the next append asks the disk.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The padding keeps the width
    // fixed: 7 milliseconds print as .007.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

}  // namespace

std::shared_ptr<EventLog> EventLog::InUserFolder() {
    // Held weakly, so the log lives only as long as someone uses it. A changed user folder gets a
    // new log even while the old one is still held.
    static std::weak_ptr<EventLog> shared;
    static std::filesystem::path sharedFolder;
    if (auto log = shared.lock(); log && sharedFolder == AppPaths::UserDir()) {
        return log;
    }
    auto log = std::make_shared<EventLog>(AppPaths::UserDir());
    shared = log;
    sharedFolder = AppPaths::UserDir();
    return log;
}

EventLog::EventLog(std::filesystem::path folder, std::uintmax_t givenMaxFileBytes)
    : file(folder / FILE_NAME), previousFile(folder / PREVIOUS_FILE_NAME), maxFileBytes(givenMaxFileBytes) {}

std::string EventLog::FormatLine(std::string_view service, std::string_view name,
                                 const nlohmann::json& parameters) {
    // In the order a reader scans a line: when, who, what, with what.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = UtcNow();
    line["service"] = std::string(service);
    line["name"] = std::string(name);
    // Anything but an object, null included, is written as {}, so a reader can rely on the field's
    // type.
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::json::object();
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::RotateIfFull(std::size_t lineBytes) {
    if (!size) {
        std::error_code error;
        const std::uintmax_t found = std::filesystem::file_size(file, error);
        // A file that cannot be measured, such as one not yet created, counts as empty.
        size = error ? 0 : found;
    }
    // With a cap of 100 and 90 bytes held, a line of 10 with its newline still fits, and 11
    // rotates. An empty file is never rotated, so a line longer than a small cap is still written.
    if (*size == 0 || *size + lineBytes <= maxFileBytes) {
        return;
    }
    std::error_code error;
    std::filesystem::rename(file, previousFile, error);
    if (error) {
        // The file cannot be moved aside; starting it over still keeps it within the cap.
        std::filesystem::remove(file, error);
    }
    size = 0;
}

bool EventLog::Append(const std::string& line) {
    const std::size_t lineBytes = line.size() + 1;
    // A newline inside would split one record into two broken ones.
    if (line.size() > MAX_LINE_BYTES || line.find('\n') != std::string::npos) {
        Log::Warning("Event log: a line of " + std::to_string(line.size()) + " bytes was refused");
        return false;
    }
    // Must precede the open, as it may move the file aside, and it fills in the size that is added
    // to after the write.
    RotateIfFull(lineBytes);
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) {
        if (!failureLogged) {
            failureLogged = true;
            Log::Warning("Event log: cannot write " + file.string());
        }
        // Part of the line may have reached the disk, so the count is no longer known.
        size.reset();
        return false;
    }
    *size += lineBytes;
    return true;
}
