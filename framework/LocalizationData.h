// One language's text table, a data asset: the texts of the game by content type, each a format
// string with its font type. Also the enumerations of languages and of texts.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Model_Font.h"

class LocalizationData {
public:
    enum class LanguageType {
        ENGLISH = 0,
        CHINESE = 1,
        JAPANESE = 2,
        KOREAN = 3,
        FRENCH = 4,
        GERMAN = 5,
        SPANISH = 6,
        PORTUGUESE = 7,
    };

    // The numbers are the values stored in the tables; 10 to 12, 32 to 35 and 56 to 69 are unused.
    enum class ContentType {
        TITLE_LEVEL = 0,
        TITLE_VICTORY = 1,
        TITLE_SETTING = 2,
        TITLE_THEME = 3,
        TITLE_THEME_UNLOCK = 4,
        TITLE_THEME_CARD_TRY = 5,
        TITLE_RATE_THANKS = 6,
        TITLE_TROPHY_ROOM = 7,
        TITLE_MODE_CHALLENGE = 8,
        TITLE_MODE_CLASSIC = 9,
        BTN_MAIN_CHALLENGE = 13,
        BTN_MAIN_CLASSIC = 14,
        BTN_MAIN_NEXT_SEASON = 15,
        BTN_SKIP = 16,
        BTN_LEVEL_WIN_NEXT = 17,
        BTN_LEVEL_WIN_TRIPLE_COIN = 18,
        BTN_LEVEL_WIN_MULTI_COIN = 19,
        BTN_SETTING_THEME = 20,
        BTN_SETTING_HOME = 21,
        BTN_THEME_BUY = 22,
        BTN_THEME_UNLOCK_FINISH = 23,
        BTN_RATE_LATER = 24,
        BTN_RATE_GO = 25,
        BTN_RATE_THANKS = 26,
        BTN_RESULT_OK = 27,
        BTN_GET_LOWER = 28,
        BTN_GO = 29,
        BTN_CONTINUE = 30,
        BTN_OWNED = 31,
        TIP_LOAD = 36,
        TIP_NO_MOVE = 37,
        TIP_GUIDE_WELCOME = 38,
        TIP_GUIDE_PLAY_WAY_1 = 39,
        TIP_GUIDE_PLAY_WAY_2 = 40,
        TIP_GUIDE_PLAY_WAY_3 = 41,
        TIP_RATE = 42,
        TIP_RATE_THANKS = 43,
        TIP_ADS_NOT_READY = 44,
        TIP_REMIND_NEXT_STEP_FAIL = 45,
        TIP_THEME_TRYING = 46,
        TIP_SOUND = 47,
        TIP_VIBRATION = 48,
        TIP_SHARE = 49,
        TIP_THEME_CARD_OWNED = 50,
        TIP_THEME_CARD_UNLOCK_CONDITION_1 = 51,
        TIP_THEME_CARD_UNLOCK_CONDITION_2 = 52,
        TIP_THEME_UNLOCK_FINISH = 53,
        TIP_CHALLENGE_MODE_DISABLE_THEME = 54,
        TIP_CHALLENGE_MODE_COMPLETED = 55,
        TEXT_SHARE_TITLE = 70,
        TEXT_SHARE_CONTENT = 71,
        TEXT_SHARE_EXTERNAL_TROPHY = 72,
        // The helping switches of the settings popup and the dead-end warning's bubble.
        TIP_COLOR_MARKS = 80,
        TIP_DEAD_END_WARNING = 81,
        TIP_NO_WAY_OUT = 82,
    };

    struct ContentTypeName {
        ContentType type;
        std::string_view name;
    };
    // Every content type with its name, in the order of the enumeration.
    static const std::array<ContentTypeName, 55>& ContentTypeNames();
    // The name of a content type; "" for a number that is none.
    static std::string_view NameOf(ContentType type);

    // One text.
    struct ContentConfig {
        ContentType contentType = ContentType::TITLE_LEVEL;
        // A format string: {0}, {1}, ... stand for arguments; a line break is written as the
        // line-break marker of Model_LocalizationText.
        std::string content;
        Model_Font::FontType fontType = Model_Font::FontType::ARIAL_ROUNDED_MT_PRO;
    };

    LanguageType Language() const { return language; }
    void SetLanguage(LanguageType value) { language = value; }
    const std::vector<ContentConfig>& LanguageConfigList() const { return languageConfigList; }
    std::vector<ContentConfig>& LanguageConfigList() { return languageConfigList; }
    void SetLanguageConfigList(std::vector<ContentConfig> value) { languageConfigList = std::move(value); }

    LanguageType language = LanguageType::ENGLISH;
    // In table order: the first entry of a content type is the one shown.
    std::vector<ContentConfig> languageConfigList;
};

// Table reading for JsonMgr: numbers stand for the enumerations, as the tables store them.
void from_json(const nlohmann::json& json, LocalizationData::ContentConfig& config);
void from_json(const nlohmann::json& json, LocalizationData& data);
