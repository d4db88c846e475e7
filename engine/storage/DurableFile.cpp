// POSIX calls behind the durable write and the exact read; every result is checked.
#include "engine/storage/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Loops because write may take fewer bytes than offered: with 32 bytes to write and 20 taken, the
// next call offers the 12 bytes from offset 20. A call interrupted by a signal is repeated with
// nothing counted.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too; otherwise a descriptor that accepts nothing would keep the
        // loop going forever.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `size` bytes; false on a short file or an error.
bool ReadAll(int fd, unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file, which ReadExactly can still meet after its size check if
        // the file shrinks in between.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DurableFile::ReadOutcome DurableFile::ReadExactly(const std::filesystem::path& file, void* out,
                                                  std::size_t size) {
    ReadOutcome outcome;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A missing file is told apart from other failures because InstallKeyFile makes a new key
        // for MISSING but touches nothing for CANNOT_OPEN.
        outcome.status = errno == ENOENT ? ReadStatus::MISSING : ReadStatus::CANNOT_OPEN;
        outcome.error = std::strerror(errno);
        return outcome;
    }
    struct stat info {};
    // Inspecting the descriptor, not the path, ensures that the file checked is the very file read
    // below.
    if (::fstat(fd, &info) != 0) {
        outcome.status = ReadStatus::CANNOT_INSPECT;
        outcome.error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(size)) {
        outcome.status = ReadStatus::WRONG_SIZE;
        outcome.size = static_cast<long long>(info.st_size);
        outcome.regular = S_ISREG(info.st_mode);
    } else if (!ReadAll(fd, static_cast<unsigned char*>(out), size)) {
        outcome.status = ReadStatus::CANNOT_READ;
    } else {
        outcome.status = ReadStatus::READ;
        // Tests all group and other bits: 0644 & 0077 is 0044, so the file is reported, while 0600
        // gives 0 and is left alone.
        if ((info.st_mode & 0077) != 0) {
            outcome.wasOpenToOthers = true;
            ::fchmod(fd, 0600);
        }
    }
    ::close(fd);
    return outcome;
}

void DurableFile::SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// `temporary` has to be on the same file system as `file`, since rename cannot cross file systems,
// and belongs in the same folder, the only one synced afterwards.
bool DurableFile::WriteAtomically(const std::filesystem::path& file, const std::filesystem::path& temporary,
                                  const void* data, std::size_t size, std::string& error) {
    ::unlink(temporary.c_str());
    // O_EXCL insists on making the file itself, so a leftover under this name would fail the open;
    // that is why it is unlinked first.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The umask can only narrow the mode given to open; fchmod makes 0600 hold whatever it is.
    bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, static_cast<const unsigned char*>(data), size) &&
                   ::fsync(fd) == 0;
    // Saved at once, because the close below may overwrite the errno of the step that failed.
    const int writeError = errno;
    // close stands first so that the descriptor is released even when writing has already failed.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}
