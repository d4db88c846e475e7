// Parses JSON text into a tree in one pass over the text, refusing a document that nests deeper,
// or holds more, than its reader allows, before the tree grows past those limits.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class JsonDocument {
public:
    struct Limits {
        // Arrays and objects open at once; the document's own top level counts as one.
        int maxDepth = 64;
        // Elements of any one array, members of any one object.
        std::size_t maxEntries = 10000;
        // Values of the whole document, containers included, and the bytes of all its strings
        // (keys included): what bounds the tree's memory.
        std::size_t maxValues = 500000;
        std::size_t maxStringBytes = 4u * 1024u * 1024u;
    };

    // The document, or nullopt with `problem` saying why it was refused ("not valid JSON (at byte 7)",
    // "nested deeper than 64", "an array or object of more than 10000 entries", "more than
    // 500000 values", "more than 4194304 bytes of text"). Time and memory grow linearly with the
    // text and stop at the first limit.
    static std::optional<nlohmann::json> Parse(std::string_view text, const Limits& limits,
                                               std::string& problem);
};
