// Every template that lays the screen backdrop under a screen covers the screen by cropping it, so
// its bubbles stay round on screens that are not 9:16.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kDataDir = POURLUME_TEST_SOURCE_DIR "/../data";
const std::string kBackdrop = "GUI/Sprite/Common/ScreenBackground.png";

// "template: node path" of every Image showing the backdrop, and whether it crops to fill.
void CollectBackdrops(const nlohmann::json& node, const std::string& path,
                      std::vector<std::pair<std::string, bool>>& found) {
    const std::string here = path + "/" + node.value("name", std::string("?"));
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (component.value("type", std::string()) == "Image" &&
                component.value("sprite", std::string()) == kBackdrop) {
                found.emplace_back(here, component.value("cropToFill", false));
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) {
            CollectBackdrops(child, here, found);
        }
    }
}

TEST(ScreenBackdropTemplates, EveryBackdropCropsToFill) {
    std::vector<std::pair<std::string, bool>> found;
    for (const char* folder : {"GUI/Prefab", "GameElement/Prefab"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kDataDir / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(entry.path());
            const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(root.is_discarded()) << entry.path();
            CollectBackdrops(root, entry.path().filename().string(), found);
        }
    }
    // The splash, loading, guide and play screens at least.
    EXPECT_GE(found.size(), 4u);
    for (const auto& [where, crops] : found) {
        EXPECT_TRUE(crops) << where;
    }
}

}  // namespace
