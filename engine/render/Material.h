// A material: the name of the drawer that knows it and a bag of named parameters (floats, ints,
// colours, float arrays, colour arrays, texture scales, texture keys). Loaded from JSON:
//   { "shader": "Liquid",
//     "floats": {"name": 1.0}, "ints": {"name": 2}, "colors": {"name": "#RRGGBBAA"},
//     "floatArrays": {"name": [..]}, "colorArrays": {"name": ["#..", ..]},
//     "textureScales": {"_EffectTex": [1, 1]}, "textures": {"_EffectTex": "asset key"} }
// Users take their own copy (materials are values) and change it freely.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    static bool AcceptsExtension(std::string_view extension) { return extension == ".json" || extension == ".mat"; }
    static std::shared_ptr<Material> LoadAsset(const std::filesystem::path& file);
    // Absent (logged) when the text is not a material.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& root, std::string_view what);

    const std::string& Shader() const { return shader; }

    // Reads give the fallback for a parameter the material does not have.
    float GetFloat(const std::string& name, float fallback = 0) const { return Get(floats, name, fallback); }
    int GetInt(const std::string& name, int fallback = 0) const { return Get(ints, name, fallback); }
    Color GetColor(const std::string& name, Color fallback = Color::White()) const { return Get(colors, name, fallback); }
    std::vector<float> GetFloatArray(const std::string& name) const { return Get(floatArrays, name, std::vector<float>()); }
    std::vector<Color> GetColorArray(const std::string& name) const { return Get(colorArrays, name, std::vector<Color>()); }
    Vector2 GetTextureScale(const std::string& name) const { return Get(textureScales, name, Vector2(1, 1)); }
    std::string GetTexture(const std::string& name) const { return Get(textures, name, std::string()); }
    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
    // Changes with every write and is never shared by two different contents (a copy keeps its
    // original's until either is written): equal revisions mean equal parameters, which is what a
    // drawer compares instead of every parameter.
    std::uint64_t Revision() const { return revision; }

    // A write of the value a parameter already holds (bit for bit) is no change.
    void SetFloat(const std::string& name, float value) { Put(floats, name, value); }
    void SetInt(const std::string& name, int value) { Put(ints, name, value); }
    void SetColor(const std::string& name, Color value) { Put(colors, name, value); }
    void SetFloatArray(const std::string& name, std::vector<float> value) {
        Put(floatArrays, name, std::move(value));
    }
    void SetColorArray(const std::string& name, std::vector<Color> value) {
        Put(colorArrays, name, std::move(value));
    }
    void SetTextureScale(const std::string& name, Vector2 value) { Put(textureScales, name, value); }
    void SetTexture(const std::string& name, std::string key) { Put(textures, name, std::move(key)); }

private:
    static std::uint64_t NextRevision() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    void Touch() { revision = NextRevision(); }

    template <class T>
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return a == b;
        } else {
            return a.size() == b.size() &&
                   (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
        }
    }
    template <class Map, class T>
    void Put(Map& map, const std::string& name, T value) {
        const auto it = map.find(name);
        if (it == map.end()) {
            map.emplace(name, std::move(value));
        } else if (!Same(it->second, value)) {
            it->second = std::move(value);
        } else {
            return;
        }
        Touch();
    }

    template <class Map, class T>
    static T Get(const Map& map, const std::string& name, T fallback) {
        const auto it = map.find(name);
        return it == map.end() ? fallback : it->second;
    }

    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, Color> colors;
    std::map<std::string, std::vector<float>> floatArrays;
    std::map<std::string, std::vector<Color>> colorArrays;
    std::map<std::string, Vector2> textureScales;
    std::map<std::string, std::string> textures;
    std::uint64_t revision = NextRevision();
};
