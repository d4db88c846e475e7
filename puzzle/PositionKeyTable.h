// The hint search's visited positions: packed position keys (a fixed number of 64-bit words per
// request) mapped to the depth at which each was first entered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Keys and depths are stored once each, densely, in insertion order, in blocks that never move;
// an open-addressing index finds them: one word per slot holding eight bits of the key's hash and
// the entry number, so that a probe reads one slot before it reads a stored key. Growing rebuilds
// only the index, from the stored keys, so nothing large is ever copied.
//
// The table never holds more than its byte budget, nor more entries than its entry budget: an
// insert past either is refused and the table reads as exhausted until the next Reset. Memory is kept from one request
// to the next up to RETAINED_BYTES_LIMIT.
class PositionKeyTable {
public:
    static constexpr std::size_t DEFAULT_BYTE_BUDGET = 48u << 20;
    static constexpr std::size_t RETAINED_BYTES_LIMIT = 16u << 20;

    PositionKeyTable();

    // Empties the table for keys of `keyWords` words.
    void Reset(int keyWords);

    // Records `key` with `depth` when it is absent and returns true. Returns false when the key is
    // already present (its recorded depth stays), and also when recording it would exceed the
    // budget, which makes Exhausted() true.
    bool Insert(const std::uint64_t* key, int depth) {
        const std::uint64_t hash = Hash(key, keyWords);
        const std::uint64_t tag = TagOf(hash);
        const std::size_t mask = slotCount - 1;
        std::size_t slot = hash & mask;
        for (std::uint64_t full; (full = slots[slot]) != 0; slot = (slot + 1) & mask) {
            if ((full & ~ENTRY_MASK) == tag && Equal(full & ENTRY_MASK, key)) {
                return false;
            }
        }
        return InsertAt(slot, hash, key, depth);
    }

    std::optional<int> Find(const std::uint64_t* key) const;

    // Takes effect for the growth that follows; memory already held stays.
    void SetByteBudget(std::size_t bytes) { byteBudget = bytes; }
    std::size_t ByteBudget() const { return byteBudget; }
    // At most this many keys (no limit unless set); takes effect for the inserts that follow.
    void SetEntryBudget(std::size_t entries) { entryBudget = entries; }
    std::size_t EntryBudget() const { return entryBudget; }
    bool Exhausted() const { return exhausted; }

    int KeyWords() const { return keyWords; }
    std::size_t Count() const { return count; }
    // Bytes held by the table's arrays (allocated, not only used).
    std::size_t MemoryBytes() const;
    // The most bytes held at once since construction, counting an index and its replacement
    // while the index grows.
    std::size_t PeakMemoryBytes() const { return peakBytes; }

private:
    static constexpr std::size_t MIN_SLOTS = 1u << 8;
    static constexpr int BLOCK_ENTRY_BITS = 14;
    static constexpr std::size_t BLOCK_ENTRIES = std::size_t{1} << BLOCK_ENTRY_BITS;

    static std::uint64_t Hash(const std::uint64_t* key, int words) {
        std::uint64_t hash = 0x243F6A8885A308D3ull;
        for (int i = 0; i < words; ++i) {
            hash = (hash ^ key[i]) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        }
        hash *= 0xD6E8FEB86659FD93ull;
        hash ^= hash >> 32;
        return hash;
    }
    // A full slot: a set bit and seven bits of the hash above the entry number, so that most
    // probes of other keys end without reading a stored key. 0 marks a free slot.
    static constexpr int TAG_SHIFT = 56;
    static std::uint64_t TagOf(std::uint64_t hash) { return (0x80u | (hash >> 57)) << TAG_SHIFT; }
    static constexpr std::uint64_t ENTRY_MASK = (std::uint64_t{1} << 32) - 1;

    const std::uint64_t* KeyAt(std::size_t entry) const {
        return keyBlocks[entry >> BLOCK_ENTRY_BITS].data() +
               (entry & (BLOCK_ENTRIES - 1)) * static_cast<std::size_t>(keyWords);
    }
    bool Equal(std::size_t entry, const std::uint64_t* key) const {
        const std::uint64_t* stored = KeyAt(entry);
        for (int i = 0; i < keyWords; ++i) {
            if (stored[i] != key[i]) {
                return false;
            }
        }
        return true;
    }
    // Stores a new key in the free slot `slot` found for it, unless the budget forbids.
    bool InsertAt(std::size_t slot, std::uint64_t hash, const std::uint64_t* key, int depth);
    // A small index grows fourfold, so that a request of some thousand positions rebuilds it
    // only a few times; a large one doubles, so that its memory stays close to what it needs.
    std::size_t GrowthFactor() const { return slotCount < FAST_GROWTH_SLOTS ? 4 : 2; }
    static constexpr std::size_t FAST_GROWTH_SLOTS = 1u << 16;
    // Bytes that storing one more entry would add, counting the index's growth.
    std::size_t BytesForNextEntry() const;
    void Append(const std::uint64_t* key, int depth);
    void Rebuild(std::size_t slotTotal);
    void Release();
    void NotePeak(std::size_t extraBytes = 0);

    int keyWords = 1;
    std::size_t count = 0;
    std::size_t slotCount = 0;
    std::size_t growAt = 0;
    std::size_t byteBudget = DEFAULT_BYTE_BUDGET;
    std::size_t entryBudget = SIZE_MAX;
    bool exhausted = false;
    std::size_t peakBytes = 0;
    std::vector<std::uint64_t> slots;
    std::vector<std::vector<std::uint64_t>> keyBlocks;
    std::vector<std::vector<std::int32_t>> depthBlocks;
};
