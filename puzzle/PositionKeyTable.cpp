// Open addressing with linear probing; the table doubles when it is 70% full and never removes
// single keys, which the search never needs.
#include "puzzle/PositionKeyTable.h"

#include <algorithm>
#include <cstring>

PositionKeyTable::PositionKeyTable() {
    Allocate(MIN_SLOTS);
}

void PositionKeyTable::Reset(int words) {
    words = std::max(words, 1);
    if (MemoryBytes() > RETAINED_BYTES_LIMIT) {
        std::vector<std::uint8_t>().swap(control);
        std::vector<std::uint64_t>().swap(keys);
        std::vector<std::int32_t>().swap(depths);
        keyWords = words;
        Allocate(MIN_SLOTS);
        return;
    }
    keyWords = words;
    count = 0;
    std::fill(control.begin(), control.end(), std::uint8_t{0});
    keys.resize(slotCount * static_cast<std::size_t>(keyWords));
    peakBytes = std::max(peakBytes, MemoryBytes());
}

void PositionKeyTable::Allocate(std::size_t slots) {
    slotCount = slots;
    count = 0;
    growAt = slots / 10 * 7;
    control.assign(slots, 0);
    keys.assign(slots * static_cast<std::size_t>(keyWords), 0);
    depths.assign(slots, 0);
    peakBytes = std::max(peakBytes, MemoryBytes());
}

std::uint64_t PositionKeyTable::Hash(const std::uint64_t* key, int words) {
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    for (int i = 0; i < words; ++i) {
        hash = (hash ^ key[i]) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return hash;
}

bool PositionKeyTable::Equal(std::size_t slot, const std::uint64_t* key) const {
    const std::uint64_t* stored = keys.data() + slot * static_cast<std::size_t>(keyWords);
    for (int i = 0; i < keyWords; ++i) {
        if (stored[i] != key[i]) {
            return false;
        }
    }
    return true;
}

bool PositionKeyTable::Insert(const std::uint64_t* key, int depth) {
    if (count >= growAt) {
        Grow();
    }
    const std::uint64_t hash = Hash(key, keyWords);
    const std::uint8_t tag = ControlOf(hash);
    const std::size_t mask = slotCount - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint8_t c = control[slot];
        if (c == 0) {
            control[slot] = tag;
            std::memcpy(keys.data() + slot * static_cast<std::size_t>(keyWords), key,
                        sizeof(std::uint64_t) * static_cast<std::size_t>(keyWords));
            depths[slot] = depth;
            ++count;
            return true;
        }
        if (c == tag && Equal(slot, key)) {
            return false;
        }
    }
}

std::optional<int> PositionKeyTable::Find(const std::uint64_t* key) const {
    const std::uint64_t hash = Hash(key, keyWords);
    const std::uint8_t tag = ControlOf(hash);
    const std::size_t mask = slotCount - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint8_t c = control[slot];
        if (c == 0) {
            return std::nullopt;
        }
        if (c == tag && Equal(slot, key)) {
            return depths[slot];
        }
    }
}

void PositionKeyTable::Grow() {
    std::vector<std::uint8_t> oldControl;
    std::vector<std::uint64_t> oldKeys;
    std::vector<std::int32_t> oldDepths;
    oldControl.swap(control);
    oldKeys.swap(keys);
    oldDepths.swap(depths);
    const std::size_t oldSlots = slotCount;
    const std::size_t oldBytes = oldControl.capacity() + oldKeys.capacity() * sizeof(std::uint64_t) +
                                 oldDepths.capacity() * sizeof(std::int32_t);
    Allocate(oldSlots * 2);
    peakBytes = std::max(peakBytes, oldBytes + MemoryBytes());
    const std::size_t mask = slotCount - 1;
    const auto words = static_cast<std::size_t>(keyWords);
    for (std::size_t old = 0; old < oldSlots; ++old) {
        if (oldControl[old] == 0) {
            continue;
        }
        const std::uint64_t* key = oldKeys.data() + old * words;
        std::size_t slot = Hash(key, keyWords) & mask;
        while (control[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        control[slot] = oldControl[old];
        std::memcpy(keys.data() + slot * words, key, sizeof(std::uint64_t) * words);
        depths[slot] = oldDepths[old];
        ++count;
    }
}

std::size_t PositionKeyTable::MemoryBytes() const {
    return control.capacity() * sizeof(std::uint8_t) + keys.capacity() * sizeof(std::uint64_t) +
           depths.capacity() * sizeof(std::int32_t);
}
