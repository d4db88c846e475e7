// Where the shipped data and the player's files live. Set once by the app from the command line
// (or the platform's defaults) before anything loads or saves.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

class AppPaths {
public:
    static const std::filesystem::path& DataDir() { return dataDir; }
    static const std::filesystem::path& UserDir() { return userDir; }
    static void SetDataDir(std::filesystem::path path) { dataDir = std::move(path); }
    static void SetUserDir(std::filesystem::path path) { userDir = std::move(path); }

private:
    static inline std::filesystem::path dataDir = "data";
    // Until the app sets it: a folder of this process's own, so that tools and tests that forget
    // to choose one never write a player record into whatever folder they were started in.
    static inline std::filesystem::path userDir =
        std::filesystem::temp_directory_path() / ("pourlume-user-" + std::to_string(::getpid()));
};
