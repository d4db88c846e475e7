// Reads a RIFF WAVE file the way a player would, independently of the tool that writes the
// game's clips: the format chunk, the data chunk (other chunks skipped) and 16-bit PCM samples
// as floats in [-1, 1). Anything else is reported in `problem`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Turns the bytes of a WAVE file into its format fields and first-channel samples. ReadWavFile
// loads the whole file and hands it to ReadWavBytes, which checks the header and then walks the
// chunks until it has read the data chunk. The format chunk must come first, because the size of a
// frame follows from its channel count. Failures are returned, not thrown, so callers look at
// `problem` before trusting the rest: format fields may already be filled when it is set.
struct WavData {
    std::string problem;  // empty when the file read cleanly
    int format = 0;       // 1: integer PCM
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    std::vector<float> samples;  // the first channel's
};

inline WavData ReadWavBytes(const std::vector<std::uint8_t>& bytes) {
    WavData wav;
    // Builds little-endian values byte by byte, whatever the host's byte order. Nothing here
    // checks bounds, so the range must be checked before the call.
    const auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8);
    };
    const auto u32 = [&u16](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    const auto tag = [&bytes](std::size_t at) {
        return std::string(bytes.begin() + at, bytes.begin() + at + 4);
    };
    // The length test comes first so that a shorter input never reaches the tag reads.
    if (bytes.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") {
        wav.problem = "no RIFF WAVE header";
        return wav;
    }
    if (u32(4) != bytes.size() - 8) {
        wav.problem = "the RIFF size is not the file's size less 8";
        return wav;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = tag(at);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            wav.problem = "chunk " + id + " runs past the end of the file";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(u16(body));
            wav.channels = static_cast<int>(u16(body + 2));
            wav.rate = static_cast<int>(u32(body + 4));
            wav.bitsPerSample = static_cast<int>(u16(body + 14));
            const std::uint32_t blockAlign = u16(body + 12);
            // For 16-bit stereo at 44100 Hz the block is 2 * 16 / 8 = 4 bytes and the byte rate
            // 176400. Refusing zero channels also keeps the later division by the frame size
            // valid.
            if (wav.channels < 1 ||
                blockAlign != static_cast<std::uint32_t>(wav.channels * wav.bitsPerSample / 8) ||
                u32(body + 8) != static_cast<std::uint32_t>(wav.rate) * blockAlign) {
                wav.problem = "the format chunk's sizes do not agree";
                return wav;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wav.format != 1 || wav.bitsPerSample != 16) {
                wav.problem = "data before a 16-bit PCM format chunk";
                return wav;
            }
            const std::size_t frame = 2 * static_cast<std::size_t>(wav.channels);
            if (size % frame != 0) {
                wav.problem = "the data chunk ends inside a frame";
                return wav;
            }
            for (std::size_t i = body; i + frame <= body + size; i += frame) {
                // Going through int16_t restores the sign: 0xFFFF becomes -1, and 0x8000 becomes
                // -32768, which scales to exactly -1.
                const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(i)));
                wav.samples.push_back(static_cast<float>(value) / 32768.0f);
            }
            return wav;
        }
        // Chunks start on even offsets and the size leaves out the padding byte: a 5-byte body at
        // 20 puts the next chunk at 26.
        at = body + size + (size % 2);
    }
    wav.problem = "no data chunk";
    return wav;
}

inline WavData ReadWavFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        WavData wav;
        wav.problem = "cannot open " + file.string();
        return wav;
    }
    return ReadWavBytes(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}
