// The local event log: every event and user property the local services record, one JSON line
// each (time, service, name, parameters), in the user folder. The file is capped: when a line
// would pass the cap, the file becomes the previous file (replacing the older one) and a new one
// starts, so at most twice the cap is ever kept. Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class EventLog {
public:
    static constexpr const char* FILE_NAME = "events.jsonl";
    static constexpr const char* PREVIOUS_FILE_NAME = "events.1.jsonl";
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1024u * 1024u;
    // Nothing the game records comes near this; a longer line is refused.
    static constexpr std::size_t MAX_LINE_BYTES = 16u * 1024u;

    // The log of the current user folder, shared by the local services made for that folder.
    static std::shared_ptr<EventLog> InUserFolder();

    explicit EventLog(std::filesystem::path folder, std::uintmax_t maxFileBytes = MAX_FILE_BYTES);

    // One line: {"time": UTC with milliseconds, "service", "name", "parameters": an object}, without
    // the newline. Text that is not UTF-8 is written with replacement characters.
    static std::string FormatLine(std::string_view service, std::string_view name,
                                  const nlohmann::json& parameters);
    // Appends the line and a newline; false when it was refused or could not be written (the
    // first failure is logged, so a full disk does not flood the log).
    bool Append(const std::string& line);

    const std::filesystem::path& File() const { return file; }
    const std::filesystem::path& PreviousFile() const { return previousFile; }

private:
    void RotateIfFull(std::size_t lineBytes);

    std::filesystem::path file;
    std::filesystem::path previousFile;
    std::uintmax_t maxFileBytes;
    // The file's size as last seen; absent until it is first looked at.
    std::optional<std::uintmax_t> size;
    bool failureLogged = false;
};
