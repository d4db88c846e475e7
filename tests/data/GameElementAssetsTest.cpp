// Checks the tube and liquid artwork of the GameElement package: every picture and material the
// game names by key is shipped, every material's textures are there, every SVG draws through
// SDL_image and keeps to what its nanosvg renders, and no two files share an asset name.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The define is a string literal that the preprocessor joins to the relative part, so the paths do
// not depend on the directory the tests are run from.
const std::filesystem::path kDataDir = POURLUME_TEST_SOURCE_DIR "/../data";
const std::filesystem::path kPackageDir = kDataDir / "GameElement";

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The extension is compared with its dot, so callers pass ".svg"; an empty string takes every
// regular file in the tree.
std::vector<std::filesystem::path> PackageFiles(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kPackageDir)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps failures in the same order from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// A key names a file by its path without the extension it is written with.
bool KeyIsShipped(const std::string& key, const std::vector<std::string>& extensions) {
    // Only the last extension is cut: "GameElement/Sprite/Effect/Bubble.png" is looked up as
    // data/GameElement/Sprite/Effect/Bubble plus each extension in turn. A picture named as .png
    // may therefore be shipped as .svg.
    const std::string stem = (kDataDir / key.substr(0, key.rfind('.'))).string();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&stem](const std::string& e) { return std::filesystem::exists(stem + e); });
}

// Pads single digits to match the file names: 3 gives "03", while 12 stays "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TEST(GameElementAssets, EveryNamedPictureAndMaterialIsShippedWithItsTextures) {
    std::vector<std::string> pictures = {
        "GameElement/Sprite/Container/TubeGlass.png", "GameElement/Sprite/Container/TubeGlow.png",
        "GameElement/Sprite/Container/TubeCap.png",   "GameElement/Sprite/Container/TubeArrow.png",
        "GameElement/Sprite/Container/UnknownMark.png", "GameElement/Sprite/Effect/Bubble.png",
    };
    for (int capacity = 1; capacity <= 8; ++capacity) {
        pictures.push_back("GameElement/Sprite/Content/Shape_00/content_00_C" + std::to_string(capacity) + ".png");
    }
    for (const std::string& key : pictures) {
        EXPECT_TRUE(KeyIsShipped(key, {".svg", ".png"})) << "missing " << key;
    }
    // Themes count from 0, so the files run from WaterEffect00.json and WaterFlow00.json to number
    // 08. A missing or unreadable file ends the test at once, as nothing below could be checked on
    // it.
    for (int theme = 0; theme < 9; ++theme) {
        for (const std::string kind : {"Content/WaterEffect", "Flow/WaterFlow"}) {
            const std::filesystem::path file = kPackageDir / "Material/Content" / (kind + TwoDigits(theme) + ".json");
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            // With exceptions turned off, malformed text gives a discarded value, which is not an
            // object and so fails the next assertion with the file's name.
            const nlohmann::json material = nlohmann::json::parse(ReadText(file), nullptr, false);
            ASSERT_TRUE(material.is_object()) << file << " is not JSON";
            const std::string texture = material["textures"].value("_EffectTex", "");
            EXPECT_TRUE(KeyIsShipped(texture, {".svg", ".png"})) << file << " names the missing " << texture;
            EXPECT_TRUE(material["textureScales"].contains("_EffectTex")) << file;
        }
    }
}

// The nine looks share the palette and differ in their texture and finish: no two alike.
TEST(GameElementAssets, EveryThemeLooksDifferent) {
    std::map<std::string, int> looks;
    for (int theme = 0; theme < 9; ++theme) {
        const nlohmann::json material = nlohmann::json::parse(
            ReadText(kPackageDir / "Material/Content/Content" / ("WaterEffect" + TwoDigits(theme) + ".json")), nullptr,
            false);
        // The look is one string built from the fields that tell themes apart. The JSON library
        // keeps object keys sorted, so two files that differ only in key order still give the same
        // string. The shade is printed with six decimals, so a smaller difference does not count.
        const std::string look = material["textures"].dump() + material["colors"].dump() +
                                 std::to_string(material["floats"].value("_BandShade", 0.0)) +
                                 std::to_string(material["ints"].value("_EffectBlend", 0));
        // The message is built only when the check fails, and then the look is already in the map,
        // so reading it there adds no entry.
        EXPECT_EQ(looks.count(look), 0u) << "theme " << theme << " repeats theme " << looks[look];
        looks[look] = theme;
    }
}

TEST(GameElementAssets, EverySvgDrawsAndKeepsToWhatTheLoaderDraws) {
    // These are searched as plain substrings of the whole file, so a match inside an XML comment
    // fails too.
    const char* const kUnsupported[] = {
        "<text",  "<filter", "<mask", "<clipPath",  "<use",  "<symbol",  "<style",        "<image",
        "class=", "filter=", "mask=", "clip-path=", "rgba(", "<pattern", "<foreignObject"};
    const std::vector<std::filesystem::path> files = PackageFiles(".svg");
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        const std::string name = file.lexically_relative(kPackageDir).generic_string();
        const std::string text = ReadText(file);
        for (const char* word : kUnsupported) {
            EXPECT_EQ(text.find(word), std::string::npos) << name << " uses " << word;
        }
        const std::size_t root = text.find("<svg");
        ASSERT_NE(root, std::string::npos) << name;
        // The root tag is cut before its first ">", so a width or height on an inner element
        // cannot stand in for a missing one here.
        const std::string rootTag = text.substr(root, text.find('>', root) - root);
        // The leading space keeps "stroke-width" from passing as "width". It also means that these
        // attributes must follow a plain space, not a line break.
        for (const char* attribute : {" width=\"", " height=\"", " viewBox=\""}) {
            EXPECT_NE(rootTag.find(attribute), std::string::npos) << name << " has no" << attribute;
        }
        for (std::size_t at = text.find("url(#"); at != std::string::npos; at = text.find("url(#", at + 1)) {
            // Skips the five characters of "url(#" and stops before the bracket: in "url(#ab)" at
            // position 0 the bracket is at 7, which leaves 7 - 0 - 5 = 2 characters, "ab". Only
            // the text in front of the use is then searched for the id.
            const std::string wanted = text.substr(at + 5, text.find(')', at) - at - 5);
            EXPECT_NE(text.substr(0, at).find(" id=\"" + wanted + "\""), std::string::npos)
                << name << " uses #" << wanted << " before defining it";
        }
        for (std::size_t at = text.find("<linearGradient"); at != std::string::npos;
             at = text.find("<linearGradient", at + 1)) {
            const std::string tag = text.substr(at, text.find('>', at) - at);
            // In user space a plain number is already a position in the drawing, so only gradients
            // in bounding-box units need percentages.
            if (tag.find("userSpaceOnUse") != std::string::npos) {
                continue;
            }
            for (const char* coordinate : {" x1=\"", " y1=\"", " x2=\"", " y2=\""}) {
                // A coordinate that is left out is accepted. Each search word is five characters
                // long, hence the step of 5 to the start of the value; in x2="100%" the character
                // before the closing quote is the "%".
                const std::size_t value = tag.find(coordinate);
                if (value != std::string::npos) {
                    const std::size_t end = tag.find('"', value + 5);
                    EXPECT_EQ(tag[end - 1], '%') << name << ": gradient coordinates need percentages";
                }
            }
        }
        SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
        ASSERT_NE(source, nullptr) << name;
        // A height of 0 lets the loader derive it from the width of 64 and the picture's
        // proportions. The loader does not close the stream, so it is closed here, before the
        // assertion that could leave the test.
        SDL_Surface* image = IMG_LoadSizedSVG_RW(source, 64, 0);
        SDL_RWclose(source);
        ASSERT_NE(image, nullptr) << name << ": " << IMG_GetError();
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha on every platform,
        // which is why the alpha of pixel x is at byte x * 4 + 3.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
        bool visible = false;
        for (int y = 0; y < rgba->h && !visible; ++y) {
            // Rows are stepped by the pitch in bytes, which can be larger than four times the
            // width.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w && !visible; ++x) {
                visible = row[x * 4 + 3] != 0;
            }
        }
        EXPECT_TRUE(visible) << name << " draws nothing";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(image);
    }
}

TEST(GameElementAssets, AssetNamesAreUniqueInThePackage) {
    std::map<std::string, std::vector<std::string>> byName;
    for (const std::filesystem::path& file : PackageFiles("")) {
        const std::string fileName = file.filename().string();
        // The kind is part of the key, so a material and a picture may share a name, while an SVG
        // and a PNG may not. Any file that is not .json counts as a picture, and the name ends at
        // the first dot.
        byName[fileName.substr(0, fileName.find('.')) + "|" + (file.extension() == ".json" ? "json" : "picture")]
            .push_back(file.lexically_relative(kPackageDir).generic_string());
    }
    for (const auto& [assetName, files] : byName) {
        EXPECT_EQ(files.size(), 1u) << "asset name " << assetName << " is shared by " << files.front() << " and "
                                    << files.back();
    }
}

}  // namespace
