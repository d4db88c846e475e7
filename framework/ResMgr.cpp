// Package loading by manifest, dependencies first.
#include "framework/ResMgr.h"

#include <algorithm>
#include <cctype>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"

// Turns asset keys into open packages. A request goes from its key to a package name, then through
// LoadAssetBundle, which reads the manifest once, opens the dependencies not yet cached and falls
// back to OpenPackage for the package itself. The cache owns the packages, and loadOrder names the
// same set, so both must change together.
std::string ResMgr::basePath() const { return AppPaths::DataDir().string() + "/"; }

std::string ResMgr::GetAssetBundleName(const std::string& path) {
    std::string first = path.substr(0, path.find('/'));
    // A key without a slash is taken whole as the package name. The unsigned char parameter
    // matters because tolower is undefined for negative values.
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return first;
}

std::string ResMgr::GetAssetName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // The folders are cut off first, so a dot in a folder name does no harm: "A/b.c/Tube.x.y"
    // gives "Tube". Without a dot the whole last segment stays.
    return last.substr(0, last.find('.'));
}

AssetBundle* ResMgr::OpenPackage(const std::string& abName) {
    const AssetManifest::Package* package = mainManifest != nullptr ? mainManifest->Find(abName) : nullptr;
    if (package == nullptr) {
        Log::Error("Asset package " + abName + " is not in the manifest " + basePath() + mainABName);
        return nullptr;
    }
    std::unique_ptr<AssetBundle> bundle = AssetBundle::Open(abName, AppPaths::DataDir() / package->folder);
    if (bundle == nullptr) {
        return nullptr;
    }
    // Taken before the move empties the unique_ptr; the pointer is good until the package is
    // unloaded.
    AssetBundle* raw = bundle.get();
    abCache[abName] = std::move(bundle);
    loadOrder.push_back(abName);
    return raw;
}

AssetBundle* ResMgr::LoadAssetBundle(const std::string& abName) {
    if (!mainABLoaded) {
        // Set before the attempt, so a manifest that fails to load is not tried again until
        // UnloadAllAssetBundle clears the flag.
        mainABLoaded = true;
        mainManifest = AssetManifest::Load(AppPaths::DataDir() / mainABName);
    }
    if (mainManifest != nullptr) {
        for (const std::string& dependency : mainManifest->GetAllDependencies(abName)) {
            if (abCache.count(dependency) == 0) {
                // The result is not checked: a dependency that fails to open does not stop the
                // package itself, and as it is not cached, the next call tries it again.
                OpenPackage(dependency);
            }
        }
    }
    if (const auto it = abCache.find(abName); it != abCache.end()) {
        return it->second.get();
    }
    return OpenPackage(abName);
}

void ResMgr::UnloadAssetBundle(const std::string& abName) {
    // Destroys the package, so pointers from LoadAssetBundle to it become invalid. Its
    // dependencies stay loaded.
    abCache.erase(abName);
    std::erase(loadOrder, abName);
}

void ResMgr::UnloadAllAssetBundle() {
    abCache.clear();
    loadOrder.clear();
    mainManifest.reset();
    mainABLoaded = false;
}

std::vector<std::shared_ptr<Sprite>> ResMgr::GetAtlasAssetCache(const std::string& pathInAssetPackage) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    const std::shared_ptr<SpriteAtlas> atlas = GetAssetCache<SpriteAtlas>(pathInAssetPackage);
    if (atlas == nullptr) {
        return sprites;
    }
    const std::vector<std::string>& entries = atlas->Entries();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Each entry is a full key of its own, so its package is found from the entry and not from
        // the atlas.
        if (std::shared_ptr<Sprite> sprite = GetAssetCache<Sprite>(entries[i])) {
            sprites.push_back(std::move(sprite));
        }
    }
    return sprites;
}
