// Reading the package manifest and resolving dependencies.
#include "engine/assets/AssetManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace {

// Below the data folder by its text: relative, not the data folder itself, never going up.
bool NamesAPlaceInside(const std::string& folder) {
    // Folds the text first, so that any climb out ends up at the front: "a/../b" becomes "b",
    // while "a/../../b" becomes "../b".
    const std::filesystem::path normal = std::filesystem::path(folder).lexically_normal();
    // "gui/.." folds to ".", the data folder itself, and is refused with it. The root name test
    // matters on Windows, where "C:gui" carries a drive and yet is not absolute.
    if (folder.empty() || normal.is_absolute() || normal.has_root_name() || normal == "." || normal.empty()) {
        return false;
    }
    const auto first = normal.begin();
    // Compares the whole first path element, so a folder named "..gui" still passes.
    return first == normal.end() || *first != "..";
}

// Where `inside` really leads (through links, as far as it exists) is below `root` itself.
bool LeadsInside(const std::filesystem::path& root, const std::filesystem::path& inside) {
    std::error_code error;
    // canonical needs an existing path, so a root that cannot be resolved refuses the package.
    const std::filesystem::path realRoot = std::filesystem::canonical(root, error);
    if (error) {
        return false;
    }
    // Resolves links in the part that exists and only folds the rest as text, so a package folder
    // that does not exist yet can still pass.
    const std::filesystem::path real = std::filesystem::weakly_canonical(root / inside, error);
    if (error) {
        return false;
    }
    // With both paths resolved, "/data/gui" against "/data" gives "gui", "/other" gives "../other"
    // and the root itself gives ".". The result is empty when no relative path exists, for example
    // between two drives.
    const std::filesystem::path relative = real.lexically_relative(realRoot);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

std::unique_ptr<AssetManifest> AssetManifest::Load(const std::filesystem::path& file) {
    const std::shared_ptr<TextAsset> text = TextAsset::LoadAsset(file);
    std::unique_ptr<AssetManifest> manifest =
        text != nullptr ? FromText(text->Text(), file.string()) : nullptr;
    if (manifest == nullptr) {
        return nullptr;
    }
    // The text check cannot see links: a folder linked out of the data folder is refused here.
    for (const Package& package : manifest->packages) {
        // Folders are relative to the directory that holds the manifest file. One package that
        // leads outside refuses the whole manifest.
        if (!LeadsInside(file.parent_path(), package.folder)) {
            Log::Error("Asset manifest " + file.string() + " refused: package " + package.name +
                       " leads outside the data folder");
            return nullptr;
        }
    }
    return manifest;
}

std::unique_ptr<AssetManifest> AssetManifest::FromText(std::string_view text, std::string_view what) {
    // Logs the reason and yields the null result, so that each failed check below can leave with a
    // single return.
    const auto refuse = [&](const std::string& why) {
        Log::Error("Asset manifest " + std::string(what) + " refused: " + why);
        return std::unique_ptr<AssetManifest>();
    };
    std::string problem;
    // The limits are, in order, 16 levels of nesting, 1000 entries per array or object, 20000
    // values and 1 MiB of text. A list of 1001 packages is therefore refused by the parser.
    const std::optional<nlohmann::json> document =
        JsonDocument::Parse(text, {16, 1000, 20000, 1u << 20}, problem);
    if (!document) {
        return refuse(problem);
    }
    const nlohmann::json& root = *document;
    if (!root.is_object()) {
        return refuse("not a JSON object");
    }
    const auto manifest = root.find("AssetBundleManifest");
    // contains must come before the [] lookup: on a const JSON object, [] with a missing key is
    // undefined behaviour.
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
        if (!NamesAPlaceInside(package.folder)) {
            return refuse("package " + package.name + " points outside the data folder");
        }
        // Dependencies are optional: a missing list or one of another type counts as none, and
        // elements that are not strings are skipped without a log line.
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
    // With duplicate names the first entry wins. The returned pointer points into the manifest's
    // own list, so it must not be used after the manifest is gone.
    const auto it = std::find_if(packages.begin(), packages.end(), [&](const Package& p) { return p.name == name; });
    return it == packages.end() ? nullptr : &*it;
}

std::vector<std::string> AssetManifest::GetAllDependencies(const std::string& name) const {
    // Holds the result and also marks what has been visited; `pending` holds the names whose own
    // dependencies are still to be read.
    std::set<std::string> needed;
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        if (const Package* package = Find(current)) {
            for (const std::string& dep : package->dependencies) {
                // insert reports true only the first time, so each name is queued once and cycles
                // end. With a needing b and b needing a, a query for a queues b, then skips a as
                // the starting name.
                if (dep != name && needed.insert(dep).second) {
                    pending.push_back(dep);
                }
            }
        }
    }
    std::vector<std::string> ordered;
    // Walking the package list gives the manifest's order and drops dependencies that name no
    // listed package.
    for (const Package& package : packages) {
        if (needed.count(package.name) != 0) {
            ordered.push_back(package.name);
        }
    }
    return ordered;
}
