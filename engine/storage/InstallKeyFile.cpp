// Reading, making and setting aside the per-install key file: read and written through DurableFile,
// moved aside with plain POSIX calls, so that the mode, the sync and the atomic rename are exactly
// what they claim to be.
#include "engine/storage/InstallKeyFile.h"

#include "engine/storage/DurableFile.h"

#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

// Brings a key into guarded memory during construction, or leaves the object without one. The
// constructor lets the result of reading the file choose the path: use the key, make one, move a
// wrong-sized file aside and make one, or give up. The steps share bytes_ as their buffer, so it
// is allocated before any of them runs, and a failing step leaves its reason in problem_. A null
// bytes_ is what tells callers that there is no key.
static_assert(InstallKeyFile::KEY_BYTES == crypto_secretbox_KEYBYTES);
// The length must also suit libsodium's keyed generic hash; a KEY_BYTES outside that range stops
// the build.
static_assert(InstallKeyFile::KEY_BYTES >= crypto_generichash_KEYBYTES_MIN &&
              InstallKeyFile::KEY_BYTES <= crypto_generichash_KEYBYTES_MAX);

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// CreateNew builds its temporary name from this prefix and RemoveStaleTemporaries searches by it,
// so both must go on using this one function. For "a.key" and process 4321 the full name is
// "a.key.tmp-4321".
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

}  // namespace

InstallKeyFile::InstallKeyFile(std::filesystem::path path, std::string what)
    : path_(std::move(path)), what_(std::move(what)) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure. The early returns here rely on the member defaults: null bytes_ and UNAVAILABLE.
    if (sodium_init() < 0) {
        problem_ = "libsodium did not start";
        Log::Error(what_ + ": libsodium did not start; no install key");
        return;
    }
    bytes_ = static_cast<unsigned char*>(sodium_malloc(KEY_BYTES));
    if (bytes_ == nullptr) {
        problem_ = "no memory for it";
        Log::Error(what_ + ": no memory for the install key");
        return;
    }
    switch (ReadExisting()) {
        case ReadResult::OK:
            origin_ = Origin::LOADED;
            return;
        case ReadResult::MISSING:
            if (CreateNew()) {
                origin_ = Origin::CREATED;
                return;
            }
            break;
        case ReadResult::DAMAGED:
            // The order matters: CreateNew ends in a rename over path_, which would destroy the
            // damaged file if it had not been moved away first. If the move fails, no key is made.
            if (MoveAside() && CreateNew()) {
                origin_ = Origin::REPLACED;
                return;
            }
            break;
        case ReadResult::UNUSABLE:
            Log::Error(
                what_ + ": the install key " + path_.string() + " cannot be used (" + problem_ +
                "); it is left as it is, protected values read as defaults and nothing is written to the "
                "protected store until it can be read again");
            break;
    }
    // Reached by every case that did not return with a key. Clearing the pointer makes IsAvailable
    // false and keeps the destructor from freeing the memory twice.
    sodium_free(bytes_);
    bytes_ = nullptr;
    origin_ = Origin::UNAVAILABLE;
}

InstallKeyFile::~InstallKeyFile() {
    if (bytes_ != nullptr) {
        sodium_free(bytes_);
    }
}

// Sorts the read into the four results the constructor acts on. Only a regular file of the wrong
// size is DAMAGED, the one result that lets the file be moved.
InstallKeyFile::ReadResult InstallKeyFile::ReadExisting() {
    const DurableFile::ReadOutcome read = DurableFile::ReadExactly(path_, bytes_, KEY_BYTES);
    switch (read.status) {
        case DurableFile::ReadStatus::READ:
            if (read.wasOpenToOthers) {
                Log::Warning(what_ + ": the install key " + path_.string() +
                             " was readable by others; restricting it to its owner");
            }
            return ReadResult::OK;
        case DurableFile::ReadStatus::MISSING:
            return ReadResult::MISSING;
        case DurableFile::ReadStatus::CANNOT_OPEN:
            problem_ = "cannot open it: " + read.error;
            break;
        case DurableFile::ReadStatus::CANNOT_INSPECT:
            problem_ = "cannot inspect it: " + read.error;
            break;
        case DurableFile::ReadStatus::WRONG_SIZE:
            // A folder or device also arrives as WRONG_SIZE, but it must end as UNUSABLE so that
            // it stays where it is.
            if (!read.regular) {
                problem_ = "it is not a regular file";
                break;
            }
            Log::Error(what_ + ": the install key " + path_.string() + " is damaged (" +
                       std::to_string(read.size) + " bytes instead of " + std::to_string(KEY_BYTES) + ")");
            sodium_memzero(bytes_, KEY_BYTES);
            return ReadResult::DAMAGED;
        case DurableFile::ReadStatus::CANNOT_READ:
            problem_ = "cannot read it";
            break;
    }
    // A read that broke off may have left part of the key in the buffer.
    sodium_memzero(bytes_, KEY_BYTES);
    return ReadResult::UNUSABLE;
}

bool InstallKeyFile::CreateNew() {
    std::error_code folderError;
    // The error is not looked at here: if the folder could not be made, WriteAtomically fails to
    // open its temporary and reports that.
    std::filesystem::create_directories(path_.parent_path(), folderError);
    // Temporary names end in the process id, so the unlink inside WriteAtomically would miss one
    // left by a run with another id.
    RemoveStaleTemporaries();
    const std::filesystem::path temporary =
        path_.parent_path() / (TemporaryPrefix(path_) + std::to_string(::getpid()));
    crypto_secretbox_keygen(bytes_);
    std::string error;
    if (!DurableFile::WriteAtomically(path_, temporary, bytes_, KEY_BYTES, error)) {
        problem_ = "cannot write a new one: " + error;
        Log::Error(what_ + ": cannot write the install key " + path_.string() + ": " + error);
        // A key that did not reach the disk must not be used: values sealed with it could not be
        // opened on the next start.
        sodium_memzero(bytes_, KEY_BYTES);
        return false;
    }
    Log::Info(what_ + ": created a new install key at " + path_.string());
    return true;
}

bool InstallKeyFile::MoveAside() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside = WithSuffix(path_, std::string(".corrupt-") + stamp);
    // rename silently replaces an existing target, so a free name is found first. The stamp counts
    // whole seconds; a second damaged key within the same second gets "-2" added, then "-3".
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n) {
        aside = WithSuffix(path_, std::string(".corrupt-") + stamp + "-" + std::to_string(n));
    }
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        problem_ = "the damaged key cannot be moved aside: " + ErrnoText(errno);
        Log::Error(what_ + ": cannot move the damaged install key aside: " + ErrnoText(errno) +
                   "; protected values stay unavailable");
        return false;
    }
    keptAside_ = aside;
    Log::Error(what_ + ": the damaged install key was kept as " + aside.string() +
               "; values sealed with it cannot be opened and read as defaults");
    return true;
}

void InstallKeyFile::RemoveStaleTemporaries() const {
    // Only files of an interrupted creation (never a key in use) carry this prefix.
    const std::string prefix = TemporaryPrefix(path_);
    std::error_code error;
    std::filesystem::directory_iterator entry(path_.parent_path(), error);
    // A folder that cannot be listed sets `error` and skips the loop, and the non-throwing
    // increment ends it on a later failure. Cleaning up never stops a key from being made.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}
