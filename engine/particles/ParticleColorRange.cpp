// The JSON forms of a particle start colour.
#include "engine/particles/ParticleColorRange.h"

#include "engine/assets/JsonFieldReader.h"

// Turns a JSON value into a particle start colour, trying a plain colour first and a min/max pair
// second. `out` is assigned only once a whole form has parsed, so a refusal leaves the caller's
// range as it was.
bool ParticleColorRange::FromJson(const nlohmann::json& value, ParticleColorRange& out,
                                  std::string& problem) {
    Color a;
    Color b;
    if (JsonFieldReader::ParseColor(value, a)) {
        out = ParticleColorRange(a);
        return true;
    }
    if (value.is_object() && value.contains("min") && value.contains("max") &&
        JsonFieldReader::ParseColor(value["min"], a) && JsonFieldReader::ParseColor(value["max"], b)) {
        out = Between(a, b);
        return true;
    }
    problem = "must be a colour or {\"min\": colour, \"max\": colour}, got " + value.dump();
    return false;
}
