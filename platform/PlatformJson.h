// Parsing of outside JSON (settings files, fetched bodies) for the platform layer, which sits
// below the framework's record reader and keeps to the same depth limit.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

class PlatformJson {
public:
    // The same limit as the framework's record reader: nothing this layer reads nests deeper.
    static constexpr int MAX_DEPTH = 64;

    // The document, or absent (logged, naming `what`) when it is not JSON or nests too deep.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what);
};
