// Indexing a package folder by asset name.
#include "engine/assets/AssetBundle.h"

#include <algorithm>

// Walks a package folder once and maps each asset name to its files; lookups use only this index,
// so files added later are not found. Files from different subfolders can share a name: "cup.png"
// and "cup.data.json" are both "cup".
std::unique_ptr<AssetBundle> AssetBundle::Open(std::string name, const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Log::Error("Asset package " + name + " not found at " + folder.string());
        return nullptr;
    }
    auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle(std::move(name), folder));
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     error);
    // A failed step ends the walk, and the bundle keeps what was indexed so far.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        const std::string fileName = it->path().filename().string();
        const std::string assetName = fileName.substr(0, fileName.find('.'));
        // A name that starts with a dot leaves nothing before it.
        if (!assetName.empty()) {
            bundle->files[assetName].push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting makes LoadAsset pick the same candidate each time.
    for (auto& [assetName, paths] : bundle->files) {
        std::sort(paths.begin(), paths.end());
    }
    return bundle;
}

std::vector<std::string> AssetBundle::AssetNames() const {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const auto& [assetName, paths] : files) {
        names.push_back(assetName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The pointer refers into the index and must not outlive the bundle.
const std::vector<std::filesystem::path>* AssetBundle::FilesOf(const std::string& assetName) const {
    const auto it = files.find(assetName);
    return it == files.end() ? nullptr : &it->second;
}
