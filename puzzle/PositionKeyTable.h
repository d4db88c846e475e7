// The hint search's visited positions: packed position keys (a fixed number of 64-bit words per
// request) mapped to the depth at which each was first entered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Keys and depths are stored once each, densely, in insertion order, in blocks that never move;
// an open-addressing index finds them: one word per slot holding eight bits of the key's hash
// and the entry number, so that a probe reads one slot before it reads a stored key. Growing rebuilds
// only the index, from the stored keys, so it needs no second copy of anything large. Memory is
// kept from one request to the next, up to RETAINED_BYTES_LIMIT.
class PositionKeyTable {
public:
    static constexpr std::size_t RETAINED_BYTES_LIMIT = 64u << 20;

    PositionKeyTable();

    // Empties the table for keys of `keyWords` words.
    void Reset(int keyWords);

    // Records `key` with `depth` when it is absent and returns true; returns false and leaves
    // the recorded depth alone when the key is already present.
    bool Insert(const std::uint64_t* key, int depth);

    std::optional<int> Find(const std::uint64_t* key) const;

    int KeyWords() const { return keyWords; }
    std::size_t Count() const { return count; }
    // Bytes held by the table's arrays (allocated, not only used).
    std::size_t MemoryBytes() const;
    // The most bytes held at once since construction.
    std::size_t PeakMemoryBytes() const { return peakBytes; }

private:
    static constexpr std::size_t MIN_SLOTS = 1u << 12;
    static constexpr int BLOCK_ENTRY_BITS = 14;
    static constexpr std::size_t BLOCK_ENTRIES = std::size_t{1} << BLOCK_ENTRY_BITS;

    static std::uint64_t Hash(const std::uint64_t* key, int words);
    // A full slot: a set bit and seven bits of the hash above the entry number, so that most
    // probes of other keys end without reading a stored key. 0 marks a free slot.
    static constexpr int TAG_SHIFT = 56;
    static std::uint64_t TagOf(std::uint64_t hash) { return (0x80u | (hash >> 57)) << TAG_SHIFT; }
    static constexpr std::uint64_t ENTRY_MASK = (std::uint64_t{1} << 32) - 1;

    const std::uint64_t* KeyAt(std::size_t entry) const {
        return keyBlocks[entry >> BLOCK_ENTRY_BITS].data() +
               (entry & (BLOCK_ENTRIES - 1)) * static_cast<std::size_t>(keyWords);
    }
    bool Equal(std::size_t entry, const std::uint64_t* key) const;
    void Append(const std::uint64_t* key, int depth);
    void Rebuild(std::size_t slotTotal);
    void Release();
    void NotePeak();

    int keyWords = 1;
    std::size_t count = 0;
    std::size_t slotCount = 0;
    std::size_t growAt = 0;
    std::size_t peakBytes = 0;
    std::vector<std::uint64_t> slots;
    std::vector<std::vector<std::uint64_t>> keyBlocks;
    std::vector<std::vector<std::int32_t>> depthBlocks;
};
