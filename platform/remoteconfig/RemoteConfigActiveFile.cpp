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

#include "engine/Log.h"
#include "platform/PlatformJson.h"

namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is only durable once the folder that holds the name is synced too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

RemoteConfigValueStore::ValueMap RemoteConfigActiveFile::Load(const std::filesystem::path& file) {
    RemoteConfigValueStore::ValueMap values;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return values;
    }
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
    std::filesystem::create_directories(file.parent_path(), folderError);
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::Error("Cannot write kept remote config " + temporary.string() + ": " + std::strerror(errno));
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        Log::Error("Cannot write kept remote config " + file.string() + ": " +
                   std::strerror(written ? errno : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}
