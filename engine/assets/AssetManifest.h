// The root manifest of the asset packages: each package's folder and the packages it needs.
// It is the asset "AssetBundleManifest" of the root file "Android" in the data directory:
//   { "AssetBundleManifest": { "packages": [
//       { "name": "gameelement", "folder": "GameElement", "dependencies": ["gui"] }, ... ] } }
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AssetManifest {
public:
    struct Package {
        std::string name;
        std::string folder;
        std::vector<std::string> dependencies;
    };

    // Absent (logged) when the text is not a manifest or a package's folder is not inside the
    // data folder: FromText checks the folder's text, Load also where it really leads (links).
    static std::unique_ptr<AssetManifest> Load(const std::filesystem::path& file);
    static std::unique_ptr<AssetManifest> FromText(std::string_view text, std::string_view what);

    const Package* Find(const std::string& name) const;
    // Every package `name` needs, directly or through others, in the manifest's package order.
    // Cycles in the manifest are tolerated: each package appears once, never the package itself.
    std::vector<std::string> GetAllDependencies(const std::string& name) const;
    const std::vector<Package>& Packages() const { return packages; }

private:
    std::vector<Package> packages;
};
