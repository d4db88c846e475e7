// Loads assets by key from the packages shipped in the data folder. A key such as
// "GUI/Sprite/Icon/SoundOnIcon.png" names the package by its first segment in lower case
// ("gui") and the asset by its last segment up to the first dot ("SoundOnIcon").
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetManifest.h"
#include "engine/render/Sprite.h"
#include "framework/SceneSingleton.h"

class ResMgr : public SceneSingleton<ResMgr> {
public:
    // The data folder followed by "/".
    std::string basePath() const;
    const std::string mainABName = "Android";

    // The asset at the key as a T; absent (logged) when the package or asset is missing.
    template <class T>
    std::shared_ptr<T> GetAssetCache(const std::string& pathInAssetPackage) {
        AssetBundle* bundle = LoadAssetBundle(GetAssetBundleName(pathInAssetPackage));
        if (bundle == nullptr) {
            return nullptr;
        }
        return bundle->LoadAsset<T>(GetAssetName(pathInAssetPackage));
    }
    // The sprites of an atlas: its entries without the first (the atlas texture itself).
    // Entries that do not load are left out (and logged).
    std::vector<std::shared_ptr<Sprite>> GetAtlasAssetCache(const std::string& pathInAssetPackage);

    // Loads the package (after every package it depends on) on first use; absent when missing.
    AssetBundle* LoadAssetBundle(const std::string& abName);
    void UnloadAssetBundle(const std::string& abName);
    void UnloadAllAssetBundle();

    static std::string GetAssetBundleName(const std::string& path);
    static std::string GetAssetName(const std::string& path);

    bool IsLoaded(const std::string& abName) const { return abCache.count(abName) != 0; }
    // The package names in the order they were loaded (dependencies first).
    const std::vector<std::string>& LoadOrder() const { return loadOrder; }

private:
    AssetBundle* OpenPackage(const std::string& abName);

    std::unordered_map<std::string, std::unique_ptr<AssetBundle>> abCache;
    std::unique_ptr<AssetManifest> mainManifest;
    bool mainABLoaded = false;
    std::vector<std::string> loadOrder;
};
