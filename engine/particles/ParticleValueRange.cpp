// The JSON forms of a particle start value and start colour.
#include "engine/particles/ParticleValueRange.h"

#include "engine/assets/JsonFieldReader.h"

namespace {

// Parses a particle start value or start colour from JSON by trying the accepted forms in turn,
// the plain constant first. The ends are read into locals and `out` is assigned only once a whole
// form has matched, so a half-valid range changes nothing. When no form fits, `problem` gets the
// expected forms and the offending JSON.
bool ReadNumber(const nlohmann::json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

}  // namespace

template <>
bool ParticleRange::FromJson(const nlohmann::json& value, ParticleRange& out, std::string& problem) {
    float a = 0;
    float b = 0;
    if (ReadNumber(value, a)) {
        out = ParticleRange(a);
        return true;
    }
    // The ends keep their written order, so [5, 2] is stored as 5 then 2. [5, 5] is still a random
    // range, and so does not compare equal to the constant 5.
    if (value.is_array() && value.size() == 2 && ReadNumber(value[0], a) && ReadNumber(value[1], b)) {
        out = Between(a, b);
        return true;
    }
    if (value.is_object() && value.contains("min") && value.contains("max") && ReadNumber(value["min"], a) &&
        ReadNumber(value["max"], b)) {
        out = Between(a, b);
        return true;
    }
    problem = "must be a number, [min, max] or {\"min\": a, \"max\": b}, got " + value.dump();
    return false;
}

template <>
bool ParticleColorRange::FromJson(const nlohmann::json& value, ParticleColorRange& out,
                                  std::string& problem) {
    Color a;
    Color b;
    // An array here is one colour's components, which is why a colour range has no two-element
    // array form.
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
