// The per-install secret of the protected preference store: 32 random bytes in a file of their own
// in the user folder, readable by the owner only. The bytes never reach a log line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class InstallKeyFile {
public:
    static constexpr std::size_t KEY_BYTES = 32;

    enum class Origin {
        LOADED,       // read from the existing file
        CREATED,      // no file yet (first run, or someone deleted it): a new key was made
        REPLACED,     // the file held the wrong number of bytes: it was moved aside, a new key made
        UNAVAILABLE,  // no key could be read or made; IsAvailable() is false
    };

    // Loads the key from `path`, making it only when there is no file at all. A regular file of
    // the wrong size can never be a key: it is kept as "<path>.corrupt-<time>", never deleted, and
    // a new key takes its place. Anything else that keeps the key from being read (a link, a
    // folder, no permission, an I/O error) may pass, so nothing is moved or made: the key is
    // UNAVAILABLE and the files stay as they are. A new key is written to a temporary file with
    // mode 0600, synced and renamed into place, so a crash never leaves half a key.
    InstallKeyFile(std::filesystem::path path, std::string what);
    ~InstallKeyFile();
    InstallKeyFile(const InstallKeyFile&) = delete;
    InstallKeyFile& operator=(const InstallKeyFile&) = delete;

    bool IsAvailable() const { return bytes_ != nullptr; }
    Origin GetOrigin() const { return origin_; }
    // KEY_BYTES bytes, or null when unavailable.
    const unsigned char* Bytes() const { return bytes_; }
    const std::filesystem::path& Path() const { return path_; }
    // REPLACED: where the damaged file was kept.
    const std::filesystem::path& KeptAside() const { return keptAside_; }
    // UNAVAILABLE: why, for the log.
    const std::string& Problem() const { return problem_; }

private:
    enum class ReadResult { OK, MISSING, DAMAGED, UNUSABLE };

    ReadResult ReadExisting();
    bool CreateNew();
    bool MoveAside();
    void RemoveStaleTemporaries() const;

    std::filesystem::path path_;
    std::string what_;
    // Guarded, locked memory from libsodium, wiped when freed.
    unsigned char* bytes_ = nullptr;
    Origin origin_ = Origin::UNAVAILABLE;
    std::filesystem::path keptAside_;
    std::string problem_;
};
