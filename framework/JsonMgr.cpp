// The limited one-pass parse shared by every record reader.
#include "framework/JsonMgr.h"

#include "engine/assets/JsonDocument.h"

// Binds the class limits to the engine's parser and turns a refusal into one log line naming the
// source, so callers can return quietly on an empty result.
std::optional<nlohmann::json> JsonMgr::ParseDocument(std::string_view text, std::string_view what) {
    std::string problem;
    std::optional<nlohmann::json> document = JsonDocument::Parse(
        text, JsonDocument::Limits{MAX_DEPTH, MAX_ENTRIES, MAX_VALUES, MAX_STRING_BYTES}, problem);
    if (!document) {
        Log::Error("JSON " + std::string(what) + " refused: " + problem);
    }
    return document;
}
