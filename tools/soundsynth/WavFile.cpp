// Little-endian fields written byte by byte, whatever the host's order.
#include "tools/soundsynth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace {

// Builds a complete WAV file in memory and puts bytes on disk in one step. Encode appends a
// 44-byte header and then the samples through the Put helpers, so the order of those calls is the
// file's layout. WriteAtomically knows nothing of the format and takes any bytes.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// The array type accepts only four-character literals; their closing zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(const std::vector<float>& samples, int rate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 36 header bytes and the data. One second at 44100 Hz has
    // 88200 data bytes, so this holds 88236 and the file is 88244 long.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, kChannels);
    PutU32(out, static_cast<std::uint32_t>(rate));
    PutU32(out, static_cast<std::uint32_t>(rate) * kChannels * kBytesPerSample);
    PutU16(out, kChannels * kBytesPerSample);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float sample : samples) {
        // Scaling by 32767 keeps both sides symmetric: -1 becomes -32767, and -32768 is not used.
        const long step = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(step))));
    }
    return out;
}

bool WavFile::WriteAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                              std::string& error) {
    // The same folder as the target keeps both on one file system, which a rename needs.
    const std::filesystem::path temporary =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()) + ".part");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the check below, as does a failed
        // open.
        out.close();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, file, renameError);
    if (renameError) {
        error = "cannot move " + temporary.string() + " into place: " + renameError.message();
        std::error_code ignored;
        // A separate error code keeps a failed removal from throwing or replacing the error
        // reported.
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}
