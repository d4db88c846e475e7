// The game's pour rule on packed tubes.
#include "tools/levelgen/PourBoard.h"

#include <bit>

namespace {

// Keeps each tube as one 32-bit word, four bits a layer from the bottom up, and works out pours
// and sorted tubes from those bits. FromMap turns the game's top-first slot lists round and hands
// them to FromLayers, which checks them and counts the layers of each colour. Those totals stay
// valid for the life of the board because Apply moves layers without adding or removing any, and
// the tests for sorted, complete and solved rest on them. Apply does not check its pour, so
// callers take pours from CollectPours or PourAmount first.
void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

}  // namespace

// Walks each tube from its last entry, the bottom, upwards: {0, 1, 2, 2} becomes the layers {2, 2,
// 1}. A list shorter than the capacity is accepted, and the slots it leaves out count as free. The
// ranges of capacity and colour are left to FromLayers.
std::optional<PourBoard> PourBoard::FromMap(const Model_MapInfo::MapData& map, std::string* error) {
    std::vector<int> capacities;
    std::vector<std::vector<int>> layers;
    for (std::size_t t = 0; t < map.mapList.size(); ++t) {
        const Model_MapInfo::ContainerMap& tube = map.mapList[t];
        capacities.push_back(tube.capacity);
        if (static_cast<int>(tube.map.size()) > tube.capacity) {
            SetError(error, "tube " + std::to_string(t + 1) + " lists more slots than its capacity");
            return std::nullopt;
        }
        // The map lists the top slot first: free slots lead, layers follow down to the bottom.
        std::vector<int> bottomFirst;
        bool freeSlotSeen = false;
        for (auto it = tube.map.rbegin(); it != tube.map.rend(); ++it) {
            const int code = static_cast<int>(*it);
            if (code == 0) {
                freeSlotSeen = true;
                continue;
            }
            // On the way up, a layer met after a free slot would hang in the air: {1, 0, 2, 2}
            // ends here.
            if (freeSlotSeen) {
                SetError(error, "tube " + std::to_string(t + 1) + " has a layer above a free slot");
                return std::nullopt;
            }
            bottomFirst.push_back(code);
        }
        layers.push_back(std::move(bottomFirst));
    }
    return FromLayers(capacities, layers, error);
}

std::optional<PourBoard> PourBoard::FromLayers(const std::vector<int>& capacities,
                                               const std::vector<std::vector<int>>& bottomFirstLayers,
                                               std::string* error) {
    if (capacities.size() != bottomFirstLayers.size() || capacities.size() > MAX_TUBES) {
        SetError(error, "too many tubes (" + std::to_string(capacities.size()) + ")");
        return std::nullopt;
    }
    PourBoard board;
    board.tubeCount = static_cast<int>(capacities.size());
    for (int t = 0; t < board.tubeCount; ++t) {
        const int cap = capacities[t];
        const std::vector<int>& layers = bottomFirstLayers[t];
        if (cap < 1 || cap > MAX_CAPACITY) {
            SetError(error, "tube " + std::to_string(t + 1) + " has capacity " + std::to_string(cap));
            return std::nullopt;
        }
        if (static_cast<int>(layers.size()) > cap) {
            SetError(error, "tube " + std::to_string(t + 1) + " holds more layers than its capacity");
            return std::nullopt;
        }
        board.capacity[t] = static_cast<std::uint8_t>(cap);
        for (std::size_t k = 0; k < layers.size(); ++k) {
            const int color = layers[k];
            // Colour 0 must stay out because a zero nibble means no layer, and a code above 15
            // would spill into the next layer.
            if (color < 1 || color > MAX_COLOR) {
                SetError(error,
                         "tube " + std::to_string(t + 1) + " holds colour code " + std::to_string(color));
                return std::nullopt;
            }
            // Layer k goes to bits 4k to 4k+3, so {2, 2, 1, 1} packs to 0x1122. Eight layers fill
            // the word, so a larger MAX_CAPACITY would need a wider type.
            board.tubes[t] |= static_cast<std::uint32_t>(color) << (4 * k);
            ++board.totals[color];
        }
    }
    return board;
}

// Rounds the bit width up to whole nibbles: 0x1122 is 13 bits wide and (13 + 3) / 4 gives 4. An
// empty tube gives 0.
int PourBoard::LayerCount(int tube) const {
    // Colours are never 0, so the highest non-zero nibble marks the top layer.
    return (std::bit_width(tubes[tube]) + 3) / 4;
}

int PourBoard::TopColor(int tube) const {
    const int count = LayerCount(tube);
    return count == 0 ? 0 : Layer(tube, count - 1);
}

int PourBoard::TopRun(int tube) const {
    const int count = LayerCount(tube);
    if (count == 0) {
        return 0;
    }
    const int top = Layer(tube, count - 1);
    int run = 1;
    while (run < count && Layer(tube, count - 1 - run) == top) {
        ++run;
    }
    return run;
}

int PourBoard::ColorCount() const {
    int count = 0;
    for (int c = 1; c <= MAX_COLOR; ++c) {
        count += totals[c] > 0 ? 1 : 0;
    }
    return count;
}

bool PourBoard::IsSingleColor(int tube) const {
    const int count = LayerCount(tube);
    return count > 0 && TopRun(tube) == count;
}

// Compares the tube with the total for the level: two layers of colour 2 pass when the level holds
// two, but not when a third lies in another tube.
bool PourBoard::HoldsWholeColor(int tube) const {
    return IsSingleColor(tube) && LayerCount(tube) == totals[TopColor(tube)];
}

// A complete tube never pours, and a receiver must be empty or show the same colour. A run of 3
// into 2 free slots moves 2 and leaves 1 behind.
int PourBoard::PourAmount(int from, int to) const {
    if (from == to || IsComplete(from)) {
        return 0;
    }
    const int run = TopRun(from);
    const int free = FreeSpace(to);
    if (run == 0 || free == 0) {
        return 0;
    }
    const int receiverTop = TopColor(to);
    if (receiverTop != 0 && receiverTop != TopColor(from)) {
        return 0;
    }
    return run < free ? run : free;
}

// Expects pour.num between 1 and PourAmount for these tubes. The counts and the colour are read
// before either word changes.
void PourBoard::Apply(const Pour& pour) {
    const int fromCount = LayerCount(pour.from);
    const int toCount = LayerCount(pour.to);
    const std::uint32_t color = static_cast<std::uint32_t>(TopColor(pour.from));
    const int keep = fromCount - pour.num;
    // Shifting a 32-bit value by 32 is undefined, so keeping nothing is a case of its own. Keeping
    // 2 layers shifts by 24 and leaves the mask 0xFF.
    tubes[pour.from] &= keep == 0 ? 0u : (0xFFFFFFFFu >> (32 - 4 * keep));
    for (int k = 0; k < pour.num; ++k) {
        // OR is enough because the nibbles above the receiver's top layer are zero.
        tubes[pour.to] |= color << (4 * (toCount + k));
    }
}

bool PourBoard::IsPointless(int from, int to) const {
    return LayerCount(to) == 0 && IsSingleColor(from) && capacity[from] == capacity[to];
}

// Empty tubes are ignored, and a colour split over two single-coloured tubes is not solved yet.
bool PourBoard::IsSolved() const {
    for (int t = 0; t < tubeCount; ++t) {
        if (tubes[t] != 0 && !HoldsWholeColor(t)) {
            return false;
        }
    }
    return true;
}

// Also true for a solved board whose tubes are all complete or empty, so test IsSolved first to
// tell a win from being stuck.
bool PourBoard::IsDeadEnd() const {
    for (int from = 0; from < tubeCount; ++from) {
        for (int to = 0; to < tubeCount; ++to) {
            if (PourAmount(from, to) > 0) {
                return false;
            }
        }
    }
    return true;
}

std::vector<PourBoard::Pour> PourBoard::LegalPours() const {
    std::vector<Pour> pours;
    CollectPours(pours);
    return pours;
}

// Gives the same pours as PourAmount for each pair, but reads every tube once instead of once per
// partner. A change to the pour rule has to go into both.
void PourBoard::CollectPours(std::vector<Pour>& pours) const {
    pours.clear();
    std::array<int, MAX_TUBES> top{};
    std::array<int, MAX_TUBES> run{};
    std::array<int, MAX_TUBES> free{};
    for (int t = 0; t < tubeCount; ++t) {
        top[t] = TopColor(t);
        // Zero marks empty and complete tubes alike, and both are skipped as sources below.
        run[t] = IsComplete(t) ? 0 : TopRun(t);
        free[t] = FreeSpace(t);
    }
    for (int from = 0; from < tubeCount; ++from) {
        if (run[from] == 0) {
            continue;
        }
        for (int to = 0; to < tubeCount; ++to) {
            if (to != from && free[to] > 0 && (top[to] == 0 || top[to] == top[from])) {
                pours.push_back({from, to, run[from] < free[to] ? run[from] : free[to]});
            }
        }
    }
}

// Writes a slot for the whole capacity, free ones first and then the layers from the top down, so
// FromMap reads the same tube back.
Model_MapInfo::MapData PourBoard::ToMap(Model_MapInfo::LevelType type) const {
    Model_MapInfo::MapData map;
    map.type = type;
    for (int t = 0; t < tubeCount; ++t) {
        Model_MapInfo::ContainerMap tube;
        tube.capacity = capacity[t];
        const int count = LayerCount(t);
        tube.map.assign(capacity[t] - count, Model_MapInfo::ColorType::NULL_);
        for (int k = count - 1; k >= 0; --k) {
            tube.map.push_back(static_cast<Model_MapInfo::ColorType>(Layer(t, k)));
        }
        map.mapList.push_back(std::move(tube));
    }
    return map;
}
