// Reading and atomically replacing the kept remote values with plain POSIX calls, so that the
// sync and the rename are exactly what they claim to be.
#include "platform/remoteconfig/RemoteConfigActiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DurableFile.h"
#include "platform/PlatformJson.h"

// Turns the kept values into a JSON object on disk and back. Loading never fails outright: a
// missing, oversized or unreadable file gives an empty set, and a single bad value is skipped.
// Saving replaces the whole file, so keys absent from the given values disappear.
RemoteConfigValueStore::ValueMap RemoteConfigActiveFile::Load(const std::filesystem::path& file) {
    RemoteConfigValueStore::ValueMap values;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return values;
    }
    // Checked before reading, so an oversized file is never pulled into memory. A size of exactly
    // MAX_BYTES is still accepted.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_BYTES) {
        Log::Error("Kept remote config " + file.string() +
                   " ignored: " + (error ? error.message() : std::to_string(size) + " bytes is too large"));
        return values;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto document = PlatformJson::Parse(text.str(), "Kept remote config " + file.string());
    if (!document) {
        return values;
    }
    if (!document->is_object()) {
        Log::Error("Kept remote config " + file.string() + " ignored: not a JSON object");
        return values;
    }
    for (const auto& [key, json] : document->items()) {
        if (auto value = RemoteConfigValue::FromJson(json)) {
            values.emplace(key, std::move(*value));
        } else {
            Log::Warning("Kept remote config value of " + key + " is not a plain value; ignored");
        }
    }
    return values;
}

bool RemoteConfigActiveFile::Save(const std::filesystem::path& file,
                                  const RemoteConfigValueStore::ValueMap& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        document[key] = value.ToJson();
    }
    const std::string text = document.dump(2) + "\n";

    std::error_code folderError;
    // The folder's error is not examined, because a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(file.parent_path(), folderError);
    std::filesystem::path temporary = file;
    // The process id keeps two running games off each other's temporary file: process 4321 appends
    // .tmp-4321. Staying in the same folder lets a rename replace the target.
    temporary += ".tmp-" + std::to_string(::getpid());
    std::string error;
    if (!DurableFile::WriteAtomically(file, temporary, text.data(), text.size(), error)) {
        Log::Error("Cannot write kept remote config " + file.string() + ": " + error);
        return false;
    }
    return true;
}
