// Text lookup and composite formatting. Lookups never fall back to another language: a missing
// text leaves the element as it was built.
#include "framework/Model_LocalizationText.h"

#include <exception>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "framework/JsonMgr.h"
#include "framework/ResMgr.h"

// Loads the text tables of the languages, finds a text by its content type and fills numbered
// placeholders. The tables are loaded by the first lookup and kept for later ones, unless
// SetLocalizationDataDict has supplied them before. A lookup uses the given or the current
// language, turns line-break markers into newlines and fetches the font. Filling in arguments is a
// separate step, FormatContent, which needs no table.
const std::map<Model_LocalizationText::LanguageType, LocalizationData>&
Model_LocalizationText::LocalizationDataDict() {
    if (!loaded) {
        // Set first, so loading is tried once even when it yields no tables;
        // SetLocalizationDataDict can still replace the result.
        loaded = true;
        localizationDataDict = LoadLocalizationDataDict();
    }
    return localizationDataDict;
}

void Model_LocalizationText::SetLocalizationDataDict(std::map<LanguageType, LocalizationData> value) {
    localizationDataDict = std::move(value);
    // Without this, the next lookup would load the files over the supplied tables.
    loaded = true;
}

std::map<Model_LocalizationText::LanguageType, LocalizationData>
Model_LocalizationText::LoadLocalizationDataDict() {
    std::map<LanguageType, LocalizationData> dict;
    ResMgr* resources = ResMgr::Instance();
    if (resources == nullptr) {
        Log::Error("Localization tables not loaded: no scene");
        return dict;
    }
    for (const LanguageTable& table : LANGUAGE_TABLES) {
        const std::shared_ptr<TextAsset> text = resources->GetAssetCache<TextAsset>(table.assetKey);
        if (text == nullptr) {
            continue;
        }
        // ParseJson would turn a refused table into an empty record; parsing here lets the
        // language stay out of the map instead.
        const auto document = JsonMgr::ParseDocument(text->Text(), table.assetKey);
        if (!document) {
            continue;
        }
        try {
            LocalizationData data;
            from_json(*document, data);
            // Runs only after the whole table has been read, so a half-read one never enters the
            // map.
            dict.emplace(table.language, std::move(data));
        } catch (const std::exception& e) {
            Log::Error(std::string("Localization table ") + table.assetKey + " refused: " + e.what());
        }
    }
    return dict;
}

bool Model_LocalizationText::TryGetLocalizationTextFormat(LanguageType language, ContentType contentType,
                                                          std::string& format, std::shared_ptr<Font>& font) {
    // Cleared up front, so a failed lookup leaves no text or font from an earlier call.
    format.clear();
    font = nullptr;
    const auto& dict = LocalizationDataDict();
    const auto table = dict.find(language);
    if (table == dict.end()) {
        return false;
    }
    for (const LocalizationData::ContentConfig& entry : table->second.languageConfigList) {
        if (entry.contentType == contentType) {
            format = ReplaceLineBreaks(entry.content);
            // The font can be null although the lookup succeeds, when neither its own face nor the
            // default one loaded.
            font = Model_Font::Instance()->GetFont(entry.fontType);
            return true;
        }
    }
    return false;
}

bool Model_LocalizationText::TryGetLocalizationTextFormat(ContentType contentType, std::string& format,
                                                          std::shared_ptr<Font>& font) {
    return TryGetLocalizationTextFormat(currentLanguage, contentType, format, font);
}

std::string Model_LocalizationText::ReplaceLineBreaks(std::string_view content) {
    std::string result;
    result.reserve(content.size());
    std::size_t start = 0;
    for (std::size_t found = content.find(LINE_BREAK_STR); found != std::string_view::npos;
         found = content.find(LINE_BREAK_STR, start)) {
        result.append(content.substr(start, found - start));
        result.push_back('\n');
        // Skips the whole marker: for "a", marker, "b", the loop appends "a" and a newline, and
        // the tail "b" is added after it.
        start = found + LINE_BREAK_STR.size();
    }
    result.append(content.substr(start));
    return result;
}

// Walks the format once: "{0}/{1}" with "3" and "10" gives "3/10", and doubled braces give a
// single literal one. Inserted arguments are not scanned again, so braces inside them stay as they
// are.
std::string Model_LocalizationText::FormatContent(std::string_view format,
                                                  const std::vector<std::string>& args) {
    std::string result;
    result.reserve(format.size());
    // Every refusal drops the partial result and returns the whole format, so no half-filled text
    // comes out.
    const auto refuse = [&format](const std::string& why) {
        Log::Warning("Text format \"" + std::string(format) + "\" not filled: " + why);
        return std::string(format);
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result.push_back('}');
                ++i;
                continue;
            }
            return refuse("a lone '}'");
        }
        if (c != '{') {
            result.push_back(c);
            continue;
        }
        // Tested before the number, or "{{" would be refused as a bad item.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result.push_back('{');
            ++i;
            continue;
        }
        std::size_t index = 0;
        std::size_t j = i + 1;
        // Six digits are far beyond any argument count and keep the number from overflowing.
        while (j < format.size() && j - i <= 6 && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[j] - '0');
            ++j;
        }
        // Catches "{}" (no digit), "{0" (text ends), "{0:N}" (other characters) and "{1234567}",
        // where the seventh digit stands in place of the brace.
        if (j == i + 1 || j >= format.size() || format[j] != '}') {
            return refuse("an item that is not {number}");
        }
        // With two arguments {1} is the last valid item; arguments that no item uses are ignored.
        if (index >= args.size()) {
            return refuse("argument " + std::to_string(index) + " of " + std::to_string(args.size()));
        }
        result.append(args[index]);
        // Stops on the closing brace, and the loop's own step moves past it: for "{12}" at 0, j is
        // 3 and reading goes on at 4.
        i = j;
    }
    return result;
}
