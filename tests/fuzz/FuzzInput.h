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
// processes side by side), removed at exit. It lies in memory where the system offers it: the
// stores sync every write, which on a disk costs a quarter of a second an input.
inline const std::filesystem::path& ScratchDir() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::error_code error;
            const std::filesystem::path memory = "/dev/shm";
            const std::filesystem::path parent =
                std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0
                    ? memory
                    : std::filesystem::temp_directory_path();
            path = parent / ("pourlume-fuzz-" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Folder folder;
    return folder.path;
}

// `text` as the file `name` in the scratch folder; returns its path.
inline std::filesystem::path WriteScratch(const std::string& name, std::string_view text) {
    const std::filesystem::path path = ScratchDir() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

}  // namespace FuzzInput
