// Level records go through the map records' own JSON writer.
#include "tools/levelgen/MapFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "tools/levelgen/ArrangementScale.h"

// Builds the map and report texts in memory and, separately, puts a finished text on disk. The two
// text parts touch no files, and the writer knows nothing of the format it is given. An empty list
// still gives a complete object with an empty array.
std::string MapFileWriter::MapsText(const std::vector<Model_MapInfo::MapData>& levels) {
    std::string text = "{\"datas\":[\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The ordered type keeps the keys in the order the record's writer adds them, and a plain
        // dump has no line breaks.
        const nlohmann::ordered_json level = levels[i];
        text += level.dump();
        text += i + 1 < levels.size() ? ",\n" : "\n";
    }
    text += "]}\n";
    return text;
}

std::string MapFileWriter::ReportHeader() {
    // The columns must stay in the same order and number as the values in ReportLine's format
    // string.
    return "set,level,type,colors,capacity,tubes,empty_tubes,partly_filled_tubes,container_scale,min_pours,"
           "lower_bound,random_stuck_share,random_solved_share,difficulty,hint_pours,hint_positions,"
           "solver_positions\n";
}

std::string MapFileWriter::ReportLine(const std::string& setName, int number,
                                      const LevelGenerator::Level& level) {
    int colors = 0;
    int capacity = 0;
    int empty = 0;
    int partly = 0;
    // One extra slot lets a colour code serve as the index; slot 0 stays unused.
    bool seen[Model_MapInfo::VALID_TYPE_NUM + 1] = {};
    for (const Model_MapInfo::ContainerMap& tube : level.map.mapList) {
        capacity = std::max(capacity, tube.capacity);
        int layers = 0;
        for (Model_MapInfo::ColorType color : tube.map) {
            const int code = static_cast<int>(color);
            // Codes outside the valid colours count neither as a layer nor as a colour.
            if (code >= 1 && code <= Model_MapInfo::VALID_TYPE_NUM) {
                ++layers;
                if (!seen[code]) {
                    seen[code] = true;
                    ++colors;
                }
            }
        }
        empty += layers == 0 ? 1 : 0;
        // A tube of capacity 4 with 3 layers counts here; a full or an empty one does not.
        partly += layers > 0 && layers < tube.capacity ? 1 : 0;
    }
    const LevelEvaluator::Evaluation& e = level.evaluation;
    char line[320];
    std::snprintf(line, sizeof line, "%s,%d,%d,%d,%d,%zu,%d,%d,%.3f,%d,%d,%.3f,%.3f,%.1f,%d,%zu,%zu\n",
                  setName.c_str(), number, static_cast<int>(level.map.type), colors, capacity,
                  level.map.mapList.size(), empty, partly, ArrangementScale::ForTubes(level.map.mapList),
                  e.minPours, e.lowerBound, e.stuckShare, e.solvedShare, e.difficulty, level.hint.pours,
                  level.hint.positions, e.solverPositions);
    return line;
}

bool MapFileWriter::WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    // The name is added to the full path, so the temporary file lies in the target's directory and
    // the rename need not cross file systems.
    temporary += ".tmp";
    {
        // Binary mode keeps the line ends as written on every platform.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, because a failed write may only show when the buffer is flushed.
        out.close();
        if (!out) {
            Log::Error("Level generator: cannot write " + temporary.string());
            return false;
        }
    }
    std::error_code error;
    // This form reports failure through `error` instead of throwing. The old file is replaced only
    // after the new one has been written and closed.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("Level generator: cannot replace " + path.string() + ": " + error.message());
        return false;
    }
    return true;
}
