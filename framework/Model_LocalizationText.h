// The localized texts of every language, loaded on first use, and the language of this run:
// looks a text up by content type and fills its arguments.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "framework/LocalizationData.h"
#include "framework/Singleton.h"

class Model_LocalizationText : public Singleton<Model_LocalizationText> {
public:
    using LanguageType = LocalizationData::LanguageType;
    using ContentType = LocalizationData::ContentType;

    // A line break in a table's text: space, backslash, "n", space. The whole marker, spaces
    // included, becomes one line break.
    static inline const std::string LINE_BREAK_STR = " \\n ";

    struct LanguageTable {
        LanguageType language;
        const char* assetKey;
    };
    static constexpr std::array<LanguageTable, 8> LANGUAGE_TABLES = {{
        {LanguageType::ENGLISH, "Data/LocalizationData/English"},
        {LanguageType::CHINESE, "Data/LocalizationData/Chinese"},
        {LanguageType::JAPANESE, "Data/LocalizationData/Japanese"},
        {LanguageType::KOREAN, "Data/LocalizationData/Korean"},
        {LanguageType::FRENCH, "Data/LocalizationData/French"},
        {LanguageType::GERMAN, "Data/LocalizationData/German"},
        {LanguageType::SPANISH, "Data/LocalizationData/Spanish"},
        {LanguageType::PORTUGUESE, "Data/LocalizationData/Portuguese"},
    }};

    // Every table that loaded, by language; loaded on first use and kept. Main thread only.
    const std::map<LanguageType, LocalizationData>& LocalizationDataDict();
    void SetLocalizationDataDict(std::map<LanguageType, LocalizationData> value);
    // Reads every table of LANGUAGE_TABLES through the asset cache; one that is missing or
    // damaged is logged and left out, so its texts are missing.
    static std::map<LanguageType, LocalizationData> LoadLocalizationDataDict();

    // ENGLISH until LocalizationMgr sets it.
    LanguageType CurrentLanguage() const { return currentLanguage; }
    void SetCurrentLanguage(LanguageType value) { currentLanguage = value; }

    // The first entry of `contentType` in the table of `language`, its line-break markers turned
    // into line breaks, and the font of its font type. False, with `format` empty and `font`
    // absent, when the language has no table or the table has no such entry.
    bool TryGetLocalizationTextFormat(LanguageType language, ContentType contentType, std::string& format,
                                      std::shared_ptr<Font>& font);
    bool TryGetLocalizationTextFormat(ContentType contentType, std::string& format,
                                      std::shared_ptr<Font>& font);

    // Fills {0}, {1}, ... with the arguments; "{{" and "}}" stand for single braces. A format
    // that asks for a missing argument or is otherwise malformed is logged and returned as it is.
    static std::string FormatContent(std::string_view format, const std::vector<std::string>& args);
    // Every line-break marker replaced by one line break.
    static std::string ReplaceLineBreaks(std::string_view content);

    std::map<LanguageType, LocalizationData> localizationDataDict;
    LanguageType currentLanguage = LanguageType::ENGLISH;

private:
    friend class Singleton<Model_LocalizationText>;
    Model_LocalizationText() = default;

    bool loaded = false;
};
