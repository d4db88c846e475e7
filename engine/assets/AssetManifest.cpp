// Reading the package manifest and resolving dependencies.
#include "engine/assets/AssetManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

std::unique_ptr<AssetManifest> AssetManifest::Load(const std::filesystem::path& file) {
    const std::shared_ptr<TextAsset> text = TextAsset::LoadAsset(file);
    return text != nullptr ? FromText(text->Text(), file.string()) : nullptr;
}

std::unique_ptr<AssetManifest> AssetManifest::FromText(std::string_view text, std::string_view what) {
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const auto refuse = [&](const std::string& why) {
        Log::Error("Asset manifest " + std::string(what) + " refused: " + why);
        return std::unique_ptr<AssetManifest>();
    };
    if (root.is_discarded() || !root.is_object()) {
        return refuse("not a JSON object");
    }
    const auto manifest = root.find("AssetBundleManifest");
    if (manifest == root.end() || !manifest->is_object() || !manifest->contains("packages") ||
        !(*manifest)["packages"].is_array()) {
        return refuse("no \"AssetBundleManifest\" with a \"packages\" list");
    }
    auto result = std::make_unique<AssetManifest>();
    for (const nlohmann::json& entry : (*manifest)["packages"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("folder") || !entry["folder"].is_string()) {
            return refuse("a package without a name or folder");
        }
        Package package{entry["name"].get<std::string>(), entry["folder"].get<std::string>(), {}};
        // A folder must stay inside the data directory.
        const std::filesystem::path folder(package.folder);
        if (folder.is_absolute() || package.folder.find("..") != std::string::npos || package.folder.empty()) {
            return refuse("package " + package.name + " points outside the data folder");
        }
        if (const auto deps = entry.find("dependencies"); deps != entry.end() && deps->is_array()) {
            for (const nlohmann::json& dep : *deps) {
                if (dep.is_string()) {
                    package.dependencies.push_back(dep.get<std::string>());
                }
            }
        }
        result->packages.push_back(std::move(package));
    }
    return result;
}

const AssetManifest::Package* AssetManifest::Find(const std::string& name) const {
    const auto it = std::find_if(packages.begin(), packages.end(), [&](const Package& p) { return p.name == name; });
    return it == packages.end() ? nullptr : &*it;
}

std::vector<std::string> AssetManifest::GetAllDependencies(const std::string& name) const {
    std::set<std::string> needed;
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        if (const Package* package = Find(current)) {
            for (const std::string& dep : package->dependencies) {
                if (dep != name && needed.insert(dep).second) {
                    pending.push_back(dep);
                }
            }
        }
    }
    std::vector<std::string> ordered;
    for (const Package& package : packages) {
        if (needed.count(package.name) != 0) {
            ordered.push_back(package.name);
        }
    }
    return ordered;
}
