// Reading and checking pourlume-solve's input. Map files are read as the game reads them: each
// tube from its bottom entry up to the first empty slot, colour totals over every map entry.
#include "tools/solve/SolveInput.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "framework/JsonMgr.h"
#include "puzzle/Model_MapInfo.h"

namespace {

using ColorType = Model_MapInfo::ColorType;

// Turns a map file or a JSON text into a Position: stacks listed bottom first, their capacities
// and a total for each colour. Both routes pass each tube through AddTube, which holds the limits
// on tube count, capacity and colour codes, but they find the totals in their own ways. A failure
// gives no position and leaves a message in error. ReadAtMostCap bounds the input size before a
// map file is parsed.
bool IsLiquidCode(int code) {
    return code >= 1 && code <= Model_MapInfo::VALID_TYPE_NUM;
}

}  // namespace

// Reads in chunks and tests the size after each one, so an endless stream is dropped at most one
// buffer past the limit. Input of exactly MAX_INPUT_BYTES is accepted.
std::optional<std::string> SolveInput::ReadAtMostCap(std::istream& in, const std::string& what,
                                                     std::string& error) {
    std::string text;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the fail bit, yet its bytes are valid, so
        // gcount decides how much to keep.
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_INPUT_BYTES) {
            error = what + " is larger than " + std::to_string(MAX_INPUT_BYTES) + " bytes";
            return std::nullopt;
        }
    }
    // Reaching the end also stops the loop and is normal; only the bad bit means that reading
    // failed.
    if (in.bad()) {
        error = "cannot read " + what;
        return std::nullopt;
    }
    return text;
}

// Takes layers top first and stores them bottom first, so {1, 2, 2} becomes 2, 2, 1 with the top
// at the back. The stack is built aside and added only when every layer has passed, so a refused
// tube leaves the position unchanged. Messages number tubes from 0.
bool SolveInput::AddTube(Position& position, int capacity, const std::vector<int>& layersTopFirst,
                         std::string& error) {
    const std::string name = "tube " + std::to_string(position.stacks.size());
    // Tested before adding, so the position never grows beyond MAX_TUBES.
    if (static_cast<int>(position.stacks.size()) >= MAX_TUBES) {
        error = "more than " + std::to_string(MAX_TUBES) + " tubes";
        return false;
    }
    if (capacity < 1 || capacity > MAX_CAPACITY) {
        error =
            name + ": capacity " + std::to_string(capacity) + " is outside 1-" + std::to_string(MAX_CAPACITY);
        return false;
    }
    if (static_cast<int>(layersTopFirst.size()) > capacity) {
        error = name + ": " + std::to_string(layersTopFirst.size()) + " layers do not fit capacity " +
                std::to_string(capacity);
        return false;
    }
    Model_NextStepSolver::ColorStack stack;
    for (auto it = layersTopFirst.rbegin(); it != layersTopFirst.rend(); ++it) {
        if (!IsLiquidCode(*it)) {
            error = name + ": colour code " + std::to_string(*it) + " is outside 1-12";
            return false;
        }
        stack.push_back(static_cast<ColorType>(*it));
    }
    position.stacks.push_back(std::move(stack));
    position.capacities.push_back(capacity);
    return true;
}

// The level number counts from 1. A tube is cut at its first empty slot from the bottom, but its
// colours are counted over the whole list, so a total can be higher than the layers in the stacks.
std::optional<SolveInput::Position> SolveInput::FromMapFile(const std::string& path, int level,
                                                            std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadAtMostCap(in, path, error);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<nlohmann::json> document = JsonMgr::ParseDocument(*text, path);
    if (!document) {
        error = path + " is not valid JSON";
        return std::nullopt;
    }
    Model_MapInfo::Maps maps;
    // Valid JSON can still have the wrong shape for a map, and the exception from that becomes an
    // ordinary error.
    try {
        from_json(*document, maps);
    } catch (const std::exception& e) {
        error = path + " is not a level map file: " + e.what();
        return std::nullopt;
    }
    const int levels = static_cast<int>(maps.datas.size());
    // A file without levels has no valid number, so any level is refused here and the index below
    // stays in range.
    if (level < 1 || level > levels) {
        error = "level " + std::to_string(level) + " is outside 1-" + std::to_string(levels) + " of " + path;
        return std::nullopt;
    }
    Position position;
    // Indexed directly by colour code, so slot 0 is there but stays 0.
    position.colorTotals.assign(Model_MapInfo::VALID_TYPE_NUM + 2, 0);
    for (const Model_MapInfo::ContainerMap& tube : maps.datas[static_cast<std::size_t>(level - 1)].mapList) {
        // Counts empty slots as well. AddTube could not catch this, since it sees only the layers
        // left after the cut below.
        if (static_cast<int>(tube.map.size()) > tube.capacity) {
            error = "level " + std::to_string(level) + ", tube " + std::to_string(position.stacks.size()) +
                    ": " + std::to_string(tube.map.size()) + " entries for capacity " +
                    std::to_string(tube.capacity);
            return std::nullopt;
        }
        std::vector<int> layersTopFirst;
        // Goes up from the bottom entry and puts each layer in front of the last, which gives top
        // first again: {0, 1, 2, 2} becomes {1, 2, 2}. With a gap, as in {1, 0, 2, 2}, only {2, 2}
        // is kept.
        for (auto it = tube.map.rbegin(); it != tube.map.rend() && *it != ColorType::NULL_; ++it) {
            layersTopFirst.insert(layersTopFirst.begin(), static_cast<int>(*it));
        }
        // Includes layers above a gap, so colour 1 in {1, 0, 2, 2} still adds to its total. Codes
        // outside the colour range are passed over and cannot index past the list.
        for (ColorType color : tube.map) {
            if (IsLiquidCode(static_cast<int>(color))) {
                ++position.colorTotals[static_cast<std::size_t>(color)];
            }
        }
        if (!AddTube(position, tube.capacity, layersTopFirst, error)) {
            error = "level " + std::to_string(level) + ", " + error;
            return std::nullopt;
        }
    }
    return position;
}

// Each entry of tubes lists its layers top first and pairs with the capacity at the same place.
// colorTotals is optional and is needed when the true totals differ from what the tubes show.
std::optional<SolveInput::Position> SolveInput::FromJson(std::string_view text, std::string& error) {
    const std::optional<nlohmann::json> document = JsonMgr::ParseDocument(text, "standard input");
    if (!document) {
        error = "standard input is not valid JSON";
        return std::nullopt;
    }
    if (!document->is_object()) {
        error = "standard input must be one JSON object";
        return std::nullopt;
    }
    // Refusing unknown keys means a misspelt colorTotals is reported instead of quietly replaced
    // by counted totals.
    for (const auto& [key, value] : document->items()) {
        if (key != "capacities" && key != "tubes" && key != "colorTotals") {
            error = "unknown key \"" + key + "\" (expected capacities, tubes, colorTotals)";
            return std::nullopt;
        }
    }
    if (!document->contains("capacities") || !document->contains("tubes")) {
        error = "\"capacities\" and \"tubes\" are both required";
        return std::nullopt;
    }
    std::vector<int> capacities;
    std::vector<std::vector<int>> tubes;
    try {
        JsonMgr::ReadField(*document, "capacities", capacities);
        JsonMgr::ReadField(*document, "tubes", tubes);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    // Has to come before the loop below, which uses one index for both lists.
    if (capacities.size() != tubes.size()) {
        error =
            std::to_string(tubes.size()) + " tubes but " + std::to_string(capacities.size()) + " capacities";
        return std::nullopt;
    }
    Position position;
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        if (!AddTube(position, capacities[t], tubes[t], error)) {
            return std::nullopt;
        }
    }
    position.colorTotals.assign(Model_MapInfo::VALID_TYPE_NUM + 2, 0);
    const auto totals = document->find("colorTotals");
    // A null counts as left out. The totals are then counted from the stacks, whose codes AddTube
    // has already checked, so they can index directly.
    if (totals == document->end() || totals->is_null()) {
        for (const auto& stack : position.stacks) {
            for (ColorType color : stack) {
                ++position.colorTotals[static_cast<std::size_t>(color)];
            }
        }
        return position;
    }
    if (!totals->is_object()) {
        error = "\"colorTotals\" must be an object such as {\"1\":4,\"2\":4}";
        return std::nullopt;
    }
    // Given totals are used as they stand, and a colour that is not listed keeps 0.
    for (const auto& [key, value] : totals->items()) {
        int code = 0;
        std::size_t used = 0;
        try {
            code = std::stoi(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole key must be a number: 3x parses as 3 but uses one character of two. An empty
        // key passes the length test with 0 used, and is refused because code is still 0.
        if (used != key.size() || !IsLiquidCode(code)) {
            error = "colorTotals: key \"" + key + "\" is not a colour code 1-12";
            return std::nullopt;
        }
        int count = 0;
        try {
            JsonMgr::ReadValue(value, "colorTotals", count);
        } catch (const std::exception& e) {
            error = e.what();
            return std::nullopt;
        }
        if (count < 0) {
            error = "colorTotals: a negative total for colour " + key;
            return std::nullopt;
        }
        position.colorTotals[static_cast<std::size_t>(code)] = count;
    }
    return position;
}
