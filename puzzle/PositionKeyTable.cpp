// Linear probing over one word per slot; the index doubles before it is more than 70% full.
// Single keys are never removed, which the search never needs.
#include "puzzle/PositionKeyTable.h"

#include <algorithm>

PositionKeyTable::PositionKeyTable() {
    Rebuild(MIN_SLOTS);
}

void PositionKeyTable::Reset(int words) {
    if (MemoryBytes() > RETAINED_BYTES_LIMIT) {
        Release();
    }
    keyWords = std::max(words, 1);
    count = 0;
    exhausted = false;
    // A small request after a large one works in a small index, which stays in the cache; the
    // large arrays keep their memory for the next large request.
    Rebuild(MIN_SLOTS);
}

void PositionKeyTable::Release() {
    std::vector<std::uint64_t>().swap(slots);
    std::vector<std::vector<std::uint64_t>>().swap(keyBlocks);
    std::vector<std::vector<std::int32_t>>().swap(depthBlocks);
}

// Resizes the index to `slotTotal` slots and puts every stored entry back, in entry order.
void PositionKeyTable::Rebuild(std::size_t slotTotal) {
    // While a larger index is allocated the old one is still held.
    const std::size_t oldIndexBytes =
        slotTotal > slots.capacity() ? slots.capacity() * sizeof(std::uint64_t) : 0;
    slotCount = slotTotal;
    growAt = slotTotal / 10 * 7;
    slots.assign(slotTotal, 0);
    const std::size_t mask = slotTotal - 1;
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::uint64_t hash = Hash(KeyAt(entry), keyWords);
        std::size_t slot = hash & mask;
        while (slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = TagOf(hash) | entry;
    }
    NotePeak(oldIndexBytes);
}

std::size_t PositionKeyTable::BytesForNextEntry() const {
    std::size_t bytes = 0;
    if (count >= growAt && slotCount * GrowthFactor() > slots.capacity()) {
        // The new index, with the old one still held while it is built.
        bytes += slotCount * GrowthFactor() * sizeof(std::uint64_t);
    }
    const std::size_t block = count >> BLOCK_ENTRY_BITS;
    const std::size_t keyBlockWords = BLOCK_ENTRIES * static_cast<std::size_t>(keyWords);
    if (block == keyBlocks.size()) {
        bytes += keyBlockWords * sizeof(std::uint64_t) + BLOCK_ENTRIES * sizeof(std::int32_t);
    } else if (keyBlocks[block].capacity() < keyBlockWords) {
        bytes += keyBlockWords * sizeof(std::uint64_t);
    }
    return bytes;
}

void PositionKeyTable::Append(const std::uint64_t* key, int depth) {
    const std::size_t block = count >> BLOCK_ENTRY_BITS;
    const std::size_t keyBlockWords = BLOCK_ENTRIES * static_cast<std::size_t>(keyWords);
    if (block == keyBlocks.size()) {
        keyBlocks.emplace_back();
        depthBlocks.emplace_back(BLOCK_ENTRIES);
    }
    // A block made for narrower keys grows once for the wider ones.
    if (keyBlocks[block].size() < keyBlockWords) {
        keyBlocks[block].resize(keyBlockWords);
        NotePeak();
    }
    const std::size_t offset = count & (BLOCK_ENTRIES - 1);
    std::copy(key, key + keyWords, keyBlocks[block].data() + offset * static_cast<std::size_t>(keyWords));
    depthBlocks[block][offset] = depth;
    ++count;
}

bool PositionKeyTable::InsertAt(std::size_t slot, std::uint64_t hash, const std::uint64_t* key, int depth) {
    if (exhausted || count >= entryBudget) {
        exhausted = true;
        return false;
    }
    // Only growing the index or starting a block takes memory.
    if (count >= growAt || (count & (BLOCK_ENTRIES - 1)) == 0) {
        const std::size_t extra = BytesForNextEntry();
        if (extra != 0 && MemoryBytes() + extra > byteBudget) {
            exhausted = true;
            return false;
        }
    }
    if (count >= growAt) {
        Rebuild(slotCount * GrowthFactor());
        const std::size_t mask = slotCount - 1;
        for (slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        }
    }
    slots[slot] = TagOf(hash) | count;
    Append(key, depth);
    return true;
}

std::optional<int> PositionKeyTable::Find(const std::uint64_t* key) const {
    const std::uint64_t hash = Hash(key, keyWords);
    const std::uint64_t tag = TagOf(hash);
    const std::size_t mask = slotCount - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t full = slots[slot];
        if (full == 0) {
            return std::nullopt;
        }
        const std::size_t entry = full & ENTRY_MASK;
        if ((full & ~ENTRY_MASK) == tag && Equal(entry, key)) {
            return depthBlocks[entry >> BLOCK_ENTRY_BITS][entry & (BLOCK_ENTRIES - 1)];
        }
    }
}

void PositionKeyTable::NotePeak(std::size_t extraBytes) {
    peakBytes = std::max(peakBytes, MemoryBytes() + extraBytes);
}

std::size_t PositionKeyTable::MemoryBytes() const {
    std::size_t bytes = slots.capacity() * sizeof(std::uint64_t);
    for (const auto& block : keyBlocks) {
        bytes += block.capacity() * sizeof(std::uint64_t);
    }
    for (const auto& block : depthBlocks) {
        bytes += block.capacity() * sizeof(std::int32_t);
    }
    return bytes;
}
