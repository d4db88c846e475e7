// The configuration record's operations, all walking its one field table.
#include "game/Model_RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "platform/DeploymentSettings.h"

namespace {

// The built-in unit ids: the deployment settings under the keys of the same names, read once on
// first use unless a caller has set them.
struct AdUnits {
    // Tells "not loaded yet" from "loaded but empty": without it, blank settings would be read and
    // reported again for every record made.
    bool known = false;
    std::string unit1;
    std::string unit2;
};

AdUnits& DefaultAdUnits() {
    static AdUnits units;
    return units;
}

// The length test is what rejects an empty id, since all_of is true for an empty range. The cast
// is needed because isxdigit is undefined for negative char values.
bool IsUnitId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

const AdUnits& KnownAdUnits() {
    AdUnits& units = DefaultAdUnits();
    if (!units.known) {
        const DeploymentSettings settings = DeploymentSettings::Load();
        units = {true, settings.GetString("RV_android_1"), settings.GetString("RV_android_2")};
        // The pointers lead into the shared units, so the loop must follow the assignment above.
        // It only logs: a malformed id is still kept and returned as read.
        for (const auto& [key, id] :
             {std::pair{"RV_android_1", &units.unit1}, std::pair{"RV_android_2", &units.unit2}}) {
            if (id->empty()) {
                Log::Info(std::string("Deployment settings give no ") + key +
                          "; that rewarded-ad unit stays off");
            } else if (!IsUnitId(*id)) {
                Log::Warning(std::string("Deployment setting ") + key + " is not 16 hexadecimal digits");
            }
        }
    }
    return units;
}

std::string ValueText(const Model_RemoteConfig::Datas::Value& value) {
    struct Text {
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buffer[32];
            // to_chars writes the shortest digits that read back as the same float (5.0f gives
            // "5") and no terminating zero, so the text ends at result.ptr.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            return std::string(buffer, result.ptr);
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}

// The refusal last told for each key (the value and what was kept): the same refusal at every
// refresh of a run (there are two) is told once.
void WarnRefused(const std::string& key, const std::string& value, const std::string& kept) {
    static std::mutex mutex;
    static std::map<std::string, std::string> lastRefused;
    std::lock_guard lock(mutex);
    std::string& last = lastRefused[key];
    // The kept value is part of the comparison. If -5 is refused while 100 is kept, a repeat is
    // silent, but -5 refused while 120 is kept is logged again. Only the latest refusal per key is
    // remembered, so alternating bad values are logged each time.
    if (const std::string refusal = value + '\n' + kept; last != refusal) {
        last = refusal;
        Log::Warning("Remote config value of " + key + " (" + value + ") is out of its range; keeping " +
                     kept);
    }
}

}  // namespace

Model_RemoteConfig::Datas::Datas() : RV_android_1(KnownAdUnits().unit1), RV_android_2(KnownAdUnits().unit2) {}

Model_RemoteConfig::Datas::DataDict Model_RemoteConfig::Datas::GetDataDict() const {
    DataDict dict;
    ForEachField<Datas>([&](const auto& field) { dict.emplace_back(field.name, Value(field.Of(*this))); });
    return dict;
}

std::string Model_RemoteConfig::Datas::GetAllValueStr() const {
    std::string text;
    for (const auto& [key, value] : GetDataDict()) {
        text += key + " : " + ValueText(value) + "\n";
    }
    return text;
}

void Model_RemoteConfig::Datas::SetDefaultAdUnits(std::string unit1, std::string unit2) {
    // Setting known here stops a later KnownAdUnits from replacing these ids with the deployment
    // settings. Records already made keep their own copies.
    DefaultAdUnits() = {true, std::move(unit1), std::move(unit2)};
}

bool Model_RemoteConfig::Datas::BringIntoRange(const Datas& builtIn) {
    bool changed = false;
    ForEachField<Datas>([&](const auto& field) {
        using FieldType = typename std::decay_t<decltype(field)>::Type;
        // The exact type match leaves out bool and string fields, which have no range.
        if constexpr (std::is_same_v<FieldType, int> || std::is_same_v<FieldType, float>) {
            FieldType& value = field.Of(*this);
            if (!InRange(value)) {
                // The warning comes before the assignment because its text needs the refused
                // value. The replacement is copied without a check of its own, so builtIn must
                // itself be in range.
                WarnRefused(field.name, ValueText(Value(value)),
                            ValueText(Value(field.Of(builtIn))) + ", the built-in value");
                value = field.Of(builtIn);
                changed = true;
            }
        }
    });
    return changed;
}

void Model_RemoteConfig::Datas::SetIntFromRemote(const std::string& key, std::int64_t value, int& target) {
    // The limits are tested in 64 bits before narrowing: 4294967301 would otherwise become 5 and
    // pass InRange.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ||
        !InRange(static_cast<int>(value))) {
        WarnRefused(key, std::to_string(value), std::to_string(target));
        return;
    }
    target = static_cast<int>(value);
}

void Model_RemoteConfig::Datas::SetFloatFromRemote(const std::string& key, double value, float& target) {
    // The one float key is the loading time; NaN fails both comparisons.
    if (!(value >= 0.0 && value <= static_cast<double>(MAX_LOADING_DURATION)) ||
        !InRange(static_cast<float>(value))) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        WarnRefused(key, std::string(text, written.ptr), ValueText(Value(target)));
        return;
    }
    target = static_cast<float>(value);
}
