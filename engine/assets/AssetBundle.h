// One asset package: a folder of the data directory whose files are found by asset name (the
// file name up to its first dot). Loaded assets stay cached in the package, one per type.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

class AssetBundle {
public:
    // Indexes every file under `folder`; absent (logged) when the folder does not exist.
    static std::unique_ptr<AssetBundle> Open(std::string name, const std::filesystem::path& folder);

    const std::string& Name() const { return name; }
    const std::filesystem::path& Folder() const { return folder; }
    bool Contains(const std::string& assetName) const { return files.count(assetName) != 0; }
    std::vector<std::string> AssetNames() const;
    // The files of that name, sorted by path.
    const std::vector<std::filesystem::path>* FilesOf(const std::string& assetName) const;

    // The asset of that name as a T. T provides `static bool AcceptsExtension(std::string_view)`
    // and `static std::shared_ptr<T> LoadAsset(const std::filesystem::path&)`. Absent (logged
    // once per asset and type) when no file of that name loads as a T.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        const auto key = std::make_pair(assetName, std::type_index(typeid(T)));
        if (const auto cached = cache.find(key); cached != cache.end()) {
            return std::static_pointer_cast<T>(cached->second);
        }
        std::shared_ptr<T> loaded;
        if (const std::vector<std::filesystem::path>* candidates = FilesOf(assetName)) {
            for (const std::filesystem::path& file : *candidates) {
                if (T::AcceptsExtension(file.extension().string())) {
                    loaded = T::LoadAsset(file);
                    break;
                }
            }
        }
        if (loaded == nullptr) {
            Log::Error("Package " + name + " has no loadable asset " + assetName);
        }
        cache[key] = loaded;
        return loaded;
    }

private:
    AssetBundle(std::string bundleName, std::filesystem::path bundleFolder)
        : name(std::move(bundleName)), folder(std::move(bundleFolder)) {}

    std::string name;
    std::filesystem::path folder;
    std::unordered_map<std::string, std::vector<std::filesystem::path>> files;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> cache;
};
