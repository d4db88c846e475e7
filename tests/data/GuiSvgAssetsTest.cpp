// Checks the shipped GUI artwork: every sprite the game names exists, every SVG draws through
// SDL_image, each keeps to what its built-in nanosvg renders, and no two files share an asset name.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kGuiDir = POURLUME_TEST_SOURCE_DIR "/../data/GUI";

// Sprites the game loads by asset key, without the ".png" the keys are written with.
const char* const kNamedSprites[] = {
    "Sprite/Icon/SoundOnIcon",         "Sprite/Icon/SoundOffIcon",         "Sprite/Icon/ShakeOnIcon",
    "Sprite/Icon/ShakeOffIcon",        "Sprite/Icon/StarOnIcon",           "Sprite/Icon/StarOffIcon",
    "Sprite/Icon/GuideHandNormalIcon", "Sprite/Icon/GuideHandPressedIcon", "Sprite/Card/ThemeCardEnable",
    "Sprite/Card/ThemeCardDisable",    "Sprite/Card/GameModeStar1",        "Sprite/Card/GameModeStar2",
    "Sprite/Trophy/TrophyChallenge",   "Sprite/Trophy/TrophyClassic",
    // The looks of later seasons and higher milestones.
    "Sprite/Trophy/TrophyChallengeTeal", "Sprite/Trophy/TrophyChallengeRose", "Sprite/Trophy/TrophyChallengeEmerald",
    "Sprite/Trophy/TrophyClassicPlatinum", "Sprite/Trophy/TrophyClassicRuby", "Sprite/Trophy/TrophyClassicCrystal",
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::vector<std::filesystem::path> GuiFiles(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGuiDir)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Relative(const std::filesystem::path& file) {
    return file.lexically_relative(kGuiDir).generic_string();
}

bool HasVisiblePixel(SDL_Surface* surface) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return false;
    }
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Every start tag beginning with `opening` ("<svg"), up to its closing ">".
std::vector<std::string> Tags(const std::string& text, const std::string& opening) {
    std::vector<std::string> tags;
    for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        const char next = at + opening.size() < text.size() ? text[at + opening.size()] : '\0';
        if (next != ' ' && next != '\n' && next != '>') {
            continue;
        }
        const std::size_t close = text.find('>', at);
        tags.push_back(text.substr(at, close == std::string::npos ? std::string::npos : close - at + 1));
    }
    return tags;
}

std::string AttributeValue(const std::string& tag, const std::string& attribute) {
    const std::string opening = " " + attribute + "=\"";
    const std::size_t at = tag.find(opening);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t begin = at + opening.size();
    const std::size_t end = tag.find('"', begin);
    return end == std::string::npos ? "" : tag.substr(begin, end - begin);
}

TEST(GuiSvgAssets, EveryNamedSpriteIsShipped) {
    for (const char* key : kNamedSprites) {
        const std::filesystem::path base = kGuiDir / key;
        const bool shipped = std::filesystem::exists(base.string() + ".svg") ||
                             std::filesystem::exists(base.string() + ".png");
        EXPECT_TRUE(shipped) << "missing GUI/" << key;
    }
}

// nanosvg skips what it cannot draw without a word, so a file that draws nothing is broken.
TEST(GuiSvgAssets, EverySvgRasterizesToAVisibleImageOfTheAskedSize) {
    const std::vector<std::filesystem::path> files = GuiFiles(".svg");
    ASSERT_GE(files.size(), std::size(kNamedSprites));
    constexpr int kSize = 40;
    for (const std::filesystem::path& file : files) {
        SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
        ASSERT_NE(source, nullptr) << Relative(file);
        SurfacePtr image(IMG_LoadSizedSVG_RW(source, kSize, kSize));
        SDL_RWclose(source);
        ASSERT_TRUE(image) << Relative(file) << ": " << IMG_GetError();
        EXPECT_GT(image->w, 0) << Relative(file);
        EXPECT_GT(image->h, 0) << Relative(file);
        // The loader fits the picture into the box and rounds the far side up.
        EXPECT_NEAR(std::max(image->w, image->h), kSize, 1) << Relative(file) << " is not fitted to the size";
        EXPECT_TRUE(HasVisiblePixel(image.get())) << Relative(file) << " draws nothing";
    }
}

TEST(GuiSvgAssets, EverySvgKeepsToWhatTheLoaderDraws) {
    // Elements and attributes the loader ignores: the art would silently lose them.
    const char* const kUnsupported[] = {
        "<text",  "<filter", "<mask", "<clipPath",  "<use",  "<symbol",  "<style",        "<image",
        "class=", "filter=", "mask=", "clip-path=", "rgba(", "<pattern", "<foreignObject"};
    for (const std::filesystem::path& file : GuiFiles(".svg")) {
        const std::string text = ReadText(file);
        const std::string name = Relative(file);
        for (const char* word : kUnsupported) {
            EXPECT_EQ(text.find(word), std::string::npos) << name << " uses " << word;
        }
        const std::vector<std::string> roots = Tags(text, "<svg");
        ASSERT_EQ(roots.size(), 1u) << name;
        for (const char* attribute : {"width", "height", "viewBox"}) {
            EXPECT_FALSE(AttributeValue(roots[0], attribute).empty()) << name << " has no " << attribute;
        }

        // A paint server is looked up when the shape that uses it is read: it must come first.
        for (std::size_t at = text.find("url(#"); at != std::string::npos; at = text.find("url(#", at + 1)) {
            const std::size_t close = text.find(')', at);
            ASSERT_NE(close, std::string::npos) << name;
            const std::string wanted = text.substr(at + 5, close - at - 5);
            EXPECT_NE(text.substr(0, at).find(" id=\"" + wanted + "\""), std::string::npos)
                << name << " uses #" << wanted << " before defining it";
        }

        // In bounding-box units the loader reads a plain number as pixels, not as a fraction.
        for (const std::string& gradient : Tags(text, "<linearGradient")) {
            if (AttributeValue(gradient, "gradientUnits") == "userSpaceOnUse") {
                continue;
            }
            for (const char* coordinate : {"x1", "y1", "x2", "y2"}) {
                const std::string value = AttributeValue(gradient, coordinate);
                EXPECT_TRUE(value.empty() || value.back() == '%')
                    << name << ": " << coordinate << "=\"" << value << "\" needs a percentage";
            }
        }
    }
}

// A package finds an asset by its file name up to the first dot and takes the first file of the
// wanted type, so two pictures of one name would hide one of them.
TEST(GuiSvgAssets, PictureNamesAreUniqueInThePackage) {
    std::map<std::string, std::vector<std::string>> byName;
    for (const std::filesystem::path& file : GuiFiles("")) {
        const std::string fileName = file.filename().string();
        if (file.extension() != ".svg" && file.extension() != ".png") {
            continue;
        }
        byName[fileName.substr(0, fileName.find('.'))].push_back(Relative(file));
    }
    for (const auto& [assetName, files] : byName) {
        std::ostringstream list;
        for (const std::string& file : files) {
            list << " " << file;
        }
        EXPECT_EQ(files.size(), 1u) << "asset name " << assetName << " is shared by" << list.str();
    }
}

}  // namespace
