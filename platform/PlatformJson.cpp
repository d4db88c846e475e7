// Everything below the limit is discarded while parsing, so a hostile document never builds a
// deep tree in memory.
#include "platform/PlatformJson.h"

#include <string>

#include "engine/core/Log.h"

std::optional<nlohmann::json> PlatformJson::Parse(std::string_view text, std::string_view what) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (depth > MAX_DEPTH) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), limitDepth, false);
    if (tooDeep) {
        Log::Error(std::string(what) + " refused: nested deeper than " + std::to_string(MAX_DEPTH));
        return std::nullopt;
    }
    if (document.is_discarded()) {
        Log::Error(std::string(what) + " refused: not valid JSON");
        return std::nullopt;
    }
    return document;
}
