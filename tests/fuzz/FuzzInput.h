// What every fuzz target shares: quiet logging (the readers log each refusal; the fuzzer's own
// output is what matters), the input as text and a scratch folder for readers of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/Log.h"

namespace FuzzInput {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own for the readers that take files (libFuzzer's -jobs runs several
// processes side by side).
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pourlume-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// `text` as the file `name` in the scratch folder; returns its path.
inline std::filesystem::path WriteScratch(const std::string& name, std::string_view text) {
    const std::filesystem::path path = ScratchDir() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

}  // namespace FuzzInput
