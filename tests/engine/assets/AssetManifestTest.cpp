// The package manifest may only name folders inside the data folder: by their text (no absolute
// path, no way up, not the data folder itself) and by where they really lead (no link out).
#include "engine/assets/AssetManifest.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

std::string Manifest(const std::string& folder) {
    return R"({"AssetBundleManifest": {"packages": [{"name": "gui", "folder": "GUI"},
              {"name": "data", "folder": ")" +
           folder + R"(", "dependencies": ["gui"]}]}})";
}

class AssetManifestFolders : public ::testing::Test {
protected:
    AssetManifestFolders() { Log::SetStderrEnabled(false); }
    ~AssetManifestFolders() override { Log::SetStderrEnabled(true); }

    std::unique_ptr<AssetManifest> LoadFrom(const std::string& folder) {
        return AssetManifest::Load(data.Write("Android", Manifest(folder)));
    }

    TempDir data;
    TempDir elsewhere;
};

TEST_F(AssetManifestFolders, FoldersThatDoNotNameAPlaceInsideAreRefused) {
    for (const char* folder : {".", "./", "Data/..", "", "/etc", "../Data", "Data/../../x", "Data/../.."}) {
        EXPECT_EQ(AssetManifest::FromText(Manifest(folder), "Android"), nullptr) << folder;
    }
    for (const char* folder : {"Data", "Data/LevelMap", "./Data", "Data..x"}) {
        EXPECT_NE(AssetManifest::FromText(Manifest(folder), "Android"), nullptr) << folder;
    }
}

TEST_F(AssetManifestFolders, AFolderLinkedOutsideTheDataFolderIsRefused) {
    std::filesystem::create_directories(data.Path() / "GUI");
    std::filesystem::create_directories(data.Path() / "Real");
    std::filesystem::create_directory_symlink(elsewhere.Path(), data.Path() / "Out");
    std::filesystem::create_directory_symlink(data.Path() / "Real", data.Path() / "In");
    std::filesystem::create_directory_symlink(data.Path(), data.Path() / "Self");

    EXPECT_EQ(LoadFrom("Out"), nullptr);
    EXPECT_EQ(LoadFrom("Out/sub"), nullptr);
    EXPECT_EQ(LoadFrom("Self"), nullptr);
    EXPECT_NE(LoadFrom("In"), nullptr);
    EXPECT_NE(LoadFrom("Real"), nullptr);
    // A folder that does not exist yet is found missing when its package is opened, not here.
    EXPECT_NE(LoadFrom("Missing"), nullptr);
}

}  // namespace
