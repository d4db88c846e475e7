// Font lookup through the asset cache.
#include "framework/Model_Font.h"

#include "framework/ResMgr.h"

// Loads both font faces on the first request and serves them from a map, with the default face
// standing in for an absent one.
const std::map<Model_Font::FontType, std::shared_ptr<Font>>& Model_Font::FontDict() {
    if (!filled) {
        // Set before loading, so a font that is missing is not requested again on later calls.
        filled = true;
        if (auto font = ResMgr::Instance()->GetAssetCache<Font>(DEFAULT_FONT_PATH)) {
            fontDict[FontType::DEFAULT] = font;
        }
        if (auto font = ResMgr::Instance()->GetAssetCache<Font>(ARIAL_ROUNDED_MT_PRO_PATH)) {
            fontDict[FontType::ARIAL_ROUNDED_MT_PRO] = font;
        }
    }
    return fontDict;
}

std::shared_ptr<Font> Model_Font::GetFont(FontType fontType) {
    const auto& dict = FontDict();
    if (const auto it = dict.find(fontType); it != dict.end()) {
        return it->second;
    }
    const auto fallback = dict.find(FontType::DEFAULT);
    return fallback != dict.end() ? fallback->second : nullptr;
}
