// The one-pass limited reader of the engine, with this layer's depth limit: a hostile document
// is refused before it builds a deep or large tree in memory.
#include "platform/PlatformJson.h"

#include <string>

#include "engine/assets/JsonDocument.h"
#include "engine/core/Log.h"

std::optional<nlohmann::json> PlatformJson::Parse(std::string_view text, std::string_view what) {
    JsonDocument::Limits limits;
    limits.maxDepth = MAX_DEPTH;
    std::string problem;
    std::optional<nlohmann::json> document = JsonDocument::Parse(text, limits, problem);
    if (!document) {
        Log::Error(std::string(what) + " refused: " + problem);
    }
    return document;
}
