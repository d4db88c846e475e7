// Test fixture of the preference stores: a fresh temporary user folder per test and every line
// logged during it, with stderr kept quiet.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

class PrefsTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pourlume-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Log::SetStderrEnabled(false);
        previousSink_ = Log::SetSink(
            [this](LogLevel level, const std::string& text) { logged.emplace_back(level, text); });
    }

    void TearDown() override {
        Log::SetSink(std::move(previousSink_));
        Log::SetStderrEnabled(true);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Lines of exactly this level that contain every one of `parts`.
    std::vector<std::string> Lines(LogLevel level, std::initializer_list<std::string_view> parts = {}) const {
        std::vector<std::string> found;
        for (const auto& [lineLevel, text] : logged) {
            bool all = lineLevel == level;
            for (std::string_view part : parts) {
                all = all && text.find(part) != std::string::npos;
            }
            if (all) {
                found.push_back(text);
            }
        }
        return found;
    }

    std::size_t CountAtLeast(LogLevel level) const {
        std::size_t count = 0;
        for (const auto& entry : logged) {
            count += entry.first >= level ? 1 : 0;
        }
        return count;
    }

    // Files in the folder whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(std::string_view prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    std::filesystem::path dir;
    std::vector<std::pair<LogLevel, std::string>> logged;

private:
    Log::Sink previousSink_;
};
