// What one graphic's drawing is made of, as bytes: the drawer keeps the last frame's records and
// redraws only where a record changed, so a record must hold everything the drawing reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

class DrawRecord {
public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* first = reinterpret_cast<const char*>(&value);
        bytes.append(first, sizeof value);
    }
    // A text with its length, so that two texts side by side cannot read as two others.
    void AddText(std::string_view text) {
        Add(static_cast<std::uint64_t>(text.size()));
        bytes.append(text);
    }
    std::size_t Size() const { return bytes.size(); }
    std::string_view Range(std::size_t from, std::size_t to) const {
        return std::string_view(bytes).substr(from, to - from);
    }
    void Clear() { bytes.clear(); }
    void Swap(DrawRecord& other) { bytes.swap(other.bytes); }

private:
    std::string bytes;
};
