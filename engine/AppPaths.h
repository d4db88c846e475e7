// Where the shipped data and the player's files live. Set once by the app from the command line
// (or the platform's defaults) before anything loads or saves.
#pragma once

#include <filesystem>

class AppPaths {
public:
    static const std::filesystem::path& DataDir() { return dataDir; }
    static const std::filesystem::path& UserDir() { return userDir; }
    static void SetDataDir(std::filesystem::path path) { dataDir = std::move(path); }
    static void SetUserDir(std::filesystem::path path) { userDir = std::move(path); }

private:
    static inline std::filesystem::path dataDir = "data";
    static inline std::filesystem::path userDir = ".";
};
