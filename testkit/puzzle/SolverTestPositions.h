// Positions for checking and measuring the hint search: random starts that look like levels,
// positions reached from them by random legal play, and the starts of the shipped level maps.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/Model_MapInfo.h"

struct SolverTestPosition {
    using ColorType = Model_MapInfo::ColorType;
    std::vector<std::vector<ColorType>> stacks;  // bottom first
    std::vector<int> capacities;
    std::vector<int> colorTotals;  // indexed by colour code, 14 entries
};

class SolverTestPositions {
public:
    using ColorType = Model_MapInfo::ColorType;

    // A start like a level's: most are `colours` full tubes of one capacity with every colour
    // filling exactly one tube, shuffled, plus 1-3 empty tubes; one in four mixes capacities.
    static SolverTestPosition RandomStart(std::mt19937& rng, int maxColours = 12, int maxCapacity = 8) {
        SolverTestPosition position;
        const int colours = Uniform(rng, 1, maxColours);
        const int empties = Uniform(rng, 1, 3);
        position.colorTotals.assign(14, 0);
        std::vector<ColorType> layers;
        std::vector<int> fillCapacities;
        if (Uniform(rng, 0, 3) != 0) {
            const int capacity = Uniform(rng, 2, maxCapacity);
            for (int c = 1; c <= colours; ++c) {
                position.colorTotals[c] = capacity;
                layers.insert(layers.end(), static_cast<std::size_t>(capacity), static_cast<ColorType>(c));
                fillCapacities.push_back(capacity);
            }
            for (int e = 0; e < empties; ++e) {
                fillCapacities.push_back(capacity);
            }
        } else {
            // Mixed capacities: a colour's total matches one tube's capacity, so that the rules
            // for moving a whole colour between tubes of different sizes come into play.
            for (int c = 1; c <= colours; ++c) {
                const int capacity = Uniform(rng, 2, maxCapacity);
                position.colorTotals[c] = capacity;
                layers.insert(layers.end(), static_cast<std::size_t>(capacity), static_cast<ColorType>(c));
                fillCapacities.push_back(capacity);
            }
            for (int e = 0; e < empties; ++e) {
                fillCapacities.push_back(Uniform(rng, 2, maxCapacity));
            }
        }
        std::shuffle(layers.begin(), layers.end(), rng);
        std::shuffle(fillCapacities.begin(), fillCapacities.end(), rng);
        position.capacities = fillCapacities;
        position.stacks.resize(fillCapacities.size());
        // Fill the tubes in a random order up to their capacity; the empty tubes' room is what
        // stays free, wherever it ends up.
        std::vector<std::size_t> order(fillCapacities.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::shuffle(order.begin(), order.end(), rng);
        std::size_t next = 0;
        for (std::size_t tube : order) {
            while (next < layers.size() &&
                   static_cast<int>(position.stacks[tube].size()) < position.capacities[tube]) {
                position.stacks[tube].push_back(layers[next++]);
            }
        }
        return position;
    }

    // Follows `steps` random pours by the game's rules (the top run, or as much of it as fits,
    // into an empty tube or onto its own colour). Stops early when no pour is possible.
    static SolverTestPosition RandomPlay(const SolverTestPosition& start, int steps, std::mt19937& rng) {
        SolverTestPosition position = start;
        std::vector<std::pair<int, int>> pours;
        for (int step = 0; step < steps; ++step) {
            pours.clear();
            const int n = static_cast<int>(position.stacks.size());
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    if (CanPour(position, i, j)) {
                        pours.emplace_back(i, j);
                    }
                }
            }
            if (pours.empty()) {
                break;
            }
            const auto [from, to] =
                pours[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(pours.size()) - 1))];
            auto& source = position.stacks[from];
            auto& receiver = position.stacks[to];
            int run = 0;
            for (auto it = source.rbegin(); it != source.rend() && *it == source.back(); ++it) {
                ++run;
            }
            const int num = std::min(run, position.capacities[to] - static_cast<int>(receiver.size()));
            for (int k = 0; k < num; ++k) {
                receiver.push_back(source.back());
                source.pop_back();
            }
        }
        return position;
    }

    // `count` positions: from each seeded start, a handful of positions along random play.
    static std::vector<SolverTestPosition> RandomPlayPositions(std::uint32_t seed, int count,
                                                               int maxColours = 12, int maxCapacity = 8) {
        std::mt19937 rng(seed);
        std::vector<SolverTestPosition> positions;
        positions.reserve(static_cast<std::size_t>(count));
        while (static_cast<int>(positions.size()) < count) {
            const SolverTestPosition start = RandomStart(rng, maxColours, maxCapacity);
            for (int k = 0; k < 5 && static_cast<int>(positions.size()) < count; ++k) {
                positions.push_back(RandomPlay(start, Uniform(rng, 0, 40), rng));
            }
        }
        return positions;
    }

    // A level's start as the game hands it to the solver: layers bottom first, a map's entries
    // taken from the bottom up to the first empty slot; hidden layers keep their true colours.
    static SolverTestPosition FromMap(const Model_MapInfo::MapData& map) {
        SolverTestPosition position;
        position.colorTotals.assign(14, 0);
        for (const Model_MapInfo::ContainerMap& tube : map.mapList) {
            std::vector<ColorType> stack;
            for (auto it = tube.map.rbegin(); it != tube.map.rend() && *it != ColorType::NULL_; ++it) {
                stack.push_back(*it);
                const int code = static_cast<int>(*it);
                if (code >= 1 && code <= 12) {
                    ++position.colorTotals[code];
                }
            }
            position.stacks.push_back(stack);
            position.capacities.push_back(tube.capacity);
        }
        return position;
    }

    // Every level start of every map file under `folder`; empty when the folder is absent.
    static std::vector<SolverTestPosition> ShippedStarts(const std::filesystem::path& folder) {
        std::vector<SolverTestPosition> starts;
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            return starts;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
            if (document.is_discarded()) {
                continue;
            }
            Model_MapInfo::Maps maps;
            try {
                from_json(document, maps);
            } catch (const std::exception&) {
                continue;
            }
            for (const Model_MapInfo::MapData& map : maps.datas) {
                starts.push_back(FromMap(map));
            }
        }
        return starts;
    }

private:
    static int Uniform(std::mt19937& rng, int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    }

    static bool CanPour(const SolverTestPosition& position, int from, int to) {
        const auto& source = position.stacks[from];
        const auto& receiver = position.stacks[to];
        if (from == to || source.empty() || static_cast<int>(receiver.size()) >= position.capacities[to]) {
            return false;
        }
        return receiver.empty() || receiver.back() == source.back();
    }
};
