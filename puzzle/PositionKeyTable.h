// The hint search's visited positions: packed position keys (a fixed number of 64-bit words per
// request) mapped to the depth at which each was first entered, in one open-addressing table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class PositionKeyTable {
public:
    // A table that grew beyond this keeps its memory only until the next Reset, so that one huge
    // request does not pin its memory for the rest of the run.
    static constexpr std::size_t RETAINED_BYTES_LIMIT = 32u << 20;

    PositionKeyTable();

    // Empties the table for keys of `keyWords` words; the slots already allocated are reused.
    void Reset(int keyWords);

    // Records `key` with `depth` when it is absent and returns true; returns false and leaves
    // the recorded depth alone when the key is already present.
    bool Insert(const std::uint64_t* key, int depth);

    std::optional<int> Find(const std::uint64_t* key) const;

    int KeyWords() const { return keyWords; }
    std::size_t Count() const { return count; }
    // Bytes held by the table's arrays (allocated, not only used).
    std::size_t MemoryBytes() const;
    // The most bytes held at once since construction, counting both arrays while it grows.
    std::size_t PeakMemoryBytes() const { return peakBytes; }

private:
    static constexpr std::size_t MIN_SLOTS = 1u << 12;

    static std::uint64_t Hash(const std::uint64_t* key, int words);
    // Control byte of a full slot: the top bit set and seven bits of the hash, so that most
    // probes of other keys end without comparing key words.
    static std::uint8_t ControlOf(std::uint64_t hash) {
        return static_cast<std::uint8_t>(0x80u | (hash >> 57));
    }

    bool Equal(std::size_t slot, const std::uint64_t* key) const;
    void Grow();
    void Allocate(std::size_t slots);

    int keyWords = 1;
    std::size_t slotCount = 0;
    std::size_t count = 0;
    std::size_t growAt = 0;
    std::size_t peakBytes = 0;
    std::vector<std::uint8_t> control;  // 0 marks a free slot
    std::vector<std::uint64_t> keys;    // slotCount * keyWords words
    std::vector<std::int32_t> depths;
};
