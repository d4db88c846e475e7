// The clips' file format: RIFF WAVE, 16-bit PCM, one channel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace WavFile {

// Samples outside [-1, 1] are clamped; each is rounded to the nearest step, without dither, so
// the bytes depend on the samples alone.
std::vector<std::uint8_t> Encode(const std::vector<float>& samples, int rate);

// Writes beside the target under a dot-name of this process (which the asset packages do not
// index) and renames it into place, so a reader never sees half a file and two builds writing at
// once do not mix their bytes. False, with `error` set, when it cannot.
bool WriteAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                     std::string& error);

}  // namespace WavFile
