// Checks a written map file from scratch, as the game will read it: the format and rules of
// every level, a sort proven by the exact search and replayed by the pour rule, a first hint
// from the game's hint search, no level repeated up to tube order and colour renaming, and for
// the guide set a first level that following the pointing hand wins.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class MapSetVerifier {
public:
    struct Report {
        std::size_t levels = 0;
        std::vector<std::string> problems;  // each names its level
    };

    // `expectedLevels` 0 accepts any non-empty set.
    static Report Verify(const std::filesystem::path& file, bool guideSet, std::size_t expectedLevels,
                         int threads);

    static bool ReadText(const std::filesystem::path& file, std::string& text);
};
