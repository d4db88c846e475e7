// The game's font faces by type: the rounded face for titles, buttons and numbers, the default
// face for everything else and as the fallback.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "framework/Singleton.h"

class Model_Font : public Singleton<Model_Font> {
public:
    enum class FontType { DEFAULT = 0, ARIAL_ROUNDED_MT_PRO = 1 };

    static inline const std::string DEFAULT_FONT_PATH = "GUI/Fonts/LiberationSans SDF";
    static inline const std::string ARIAL_ROUNDED_MT_PRO_PATH = "GUI/Fonts/Arial Rounded MT Pro SDF";

    // Filled on first use.
    const std::map<FontType, std::shared_ptr<Font>>& FontDict();
    // The font of that type, or the DEFAULT font when the type has no entry (absent only when
    // even the default font file is missing).
    std::shared_ptr<Font> GetFont(FontType fontType);

private:
    std::map<FontType, std::shared_ptr<Font>> fontDict;
    bool filled = false;
};
