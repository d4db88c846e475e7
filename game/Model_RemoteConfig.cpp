// The configuration record's operations, all walking its one field table.
#include "game/Model_RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace {

std::string& DefaultAdUnit1() {
    static std::string unit;
    return unit;
}

std::string& DefaultAdUnit2() {
    static std::string unit;
    return unit;
}

std::string ValueText(const Model_RemoteConfig::Datas::Value& value) {
    struct Text {
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            return std::string(buffer, result.ptr);
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}

}  // namespace

Model_RemoteConfig::Datas::Datas() : RV_android_1(DefaultAdUnit1()), RV_android_2(DefaultAdUnit2()) {}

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
    DefaultAdUnit1() = std::move(unit1);
    DefaultAdUnit2() = std::move(unit2);
}

void Model_RemoteConfig::Datas::SetFloatFromRemote(const std::string& key, double value, float& target) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Log::Warning("Remote config value of " + key + " is not a usable number; keeping " +
                     ValueText(Value(target)));
        return;
    }
    target = static_cast<float>(value);
}
