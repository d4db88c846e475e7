// Writes map sets in the game's level map format, one level per line so that a change to one
// level shows as one changed line, and the report of every level's numbers as CSV.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "puzzle/Model_MapInfo.h"
#include "tools/levelgen/LevelGenerator.h"

class MapFileWriter {
public:
    static std::string MapsText(const std::vector<Model_MapInfo::MapData>& levels);

    static std::string ReportHeader();
    // One CSV line (with its line end) for level `number` (from 1) of the set `setName`.
    static std::string ReportLine(const std::string& setName, int number, const LevelGenerator::Level& level);

    // Writes through a temporary file and a rename, so that a failed run never leaves half a
    // map file behind. Logs and returns false on failure.
    static bool WriteFile(const std::filesystem::path& path, const std::string& text);
};
