// A level position as the generator's searches see it: tubes packed four bits a layer, poured
// by the game's own rule (the top run, or as much of it as fits), with the game's tests for a
// complete tube, a solved level and a dead end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Model_MapInfo.h"

class PourBoard {
public:
    static constexpr int MAX_TUBES = 24;
    static constexpr int MAX_CAPACITY = 8;
    static constexpr int MAX_COLOR = Model_MapInfo::VALID_TYPE_NUM;

    struct Pour {
        int from = 0;
        int to = 0;
        int num = 0;
        bool operator==(const Pour&) const = default;
    };

    PourBoard() = default;

    // Builds the position from a map; a tube that breaks the format (capacity outside 1-8, a
    // colour outside 1-12, more layers than slots, a layer below a free slot) or too many tubes
    // gives no board and `error` says why.
    static std::optional<PourBoard> FromMap(const Model_MapInfo::MapData& map, std::string* error = nullptr);
    // Tubes from their capacities and layers listed bottom first; the same checks as FromMap.
    static std::optional<PourBoard> FromLayers(const std::vector<int>& capacities,
                                               const std::vector<std::vector<int>>& bottomFirstLayers,
                                               std::string* error = nullptr);

    int TubeCount() const { return tubeCount; }
    int Capacity(int tube) const { return capacity[tube]; }
    int LayerCount(int tube) const;
    // 0 when the tube is empty.
    int TopColor(int tube) const;
    int Layer(int tube, int fromBottom) const {
        return static_cast<int>((tubes[tube] >> (4 * fromBottom)) & 0xFu);
    }
    int TopRun(int tube) const;
    int FreeSpace(int tube) const { return capacity[tube] - LayerCount(tube); }
    // How many layers of `color` the level holds; a colour must end whole in one tube.
    int ColorTotal(int color) const { return totals[color]; }
    int ColorCount() const;

    bool IsSingleColor(int tube) const;
    // The tube holds every layer of its one colour (the game's sorted-filled or sorted-unfilled).
    bool HoldsWholeColor(int tube) const;
    // Full and holding its whole colour: the game no longer lets it be tapped.
    bool IsComplete(int tube) const { return HoldsWholeColor(tube) && FreeSpace(tube) == 0; }

    // Layers the game would move from `from` to `to`, 0 when it refuses the pour.
    int PourAmount(int from, int to) const;
    void Apply(const Pour& pour);
    // A pour that only swaps a single-coloured tube into an empty one of the same size: it
    // changes nothing but the order of the tubes.
    bool IsPointless(int from, int to) const;

    bool IsSolved() const;
    // No pour is possible at all.
    bool IsDeadEnd() const;

    // Every pour the game allows here, sources and receivers in slot order.
    std::vector<Pour> LegalPours() const;
    // The same into a caller's buffer (cleared first), for the hot loops.
    void CollectPours(std::vector<Pour>& pours) const;

    // The packed contents of one tube: layer k from the bottom in bits 4k..4k+3.
    std::uint32_t Code(int tube) const { return tubes[tube]; }

    Model_MapInfo::MapData ToMap(Model_MapInfo::LevelType type) const;

private:
    friend class ExactSolver;

    std::array<std::uint32_t, MAX_TUBES> tubes{};
    std::array<std::uint8_t, MAX_TUBES> capacity{};
    std::array<std::uint8_t, MAX_COLOR + 1> totals{};
    int tubeCount = 0;
};
