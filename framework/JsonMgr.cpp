// The depth-limited JSON parse shared by every record reader.
#include "framework/JsonMgr.h"

std::optional<nlohmann::json> JsonMgr::ParseDocument(std::string_view text, std::string_view what) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitDepth =
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > MAX_DEPTH) {
                tooDeep = true;
                return false;
            }
            return !tooDeep;
        };
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), limitDepth, false);
    if (tooDeep) {
        Log::Error("JSON " + std::string(what) + " refused: nested deeper than " + std::to_string(MAX_DEPTH));
        return std::nullopt;
    }
    if (document.is_discarded()) {
        Log::Error("JSON " + std::string(what) + " refused: not valid JSON");
        return std::nullopt;
    }
    return document;
}
