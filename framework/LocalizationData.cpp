// The text table's enumerations by name and its reading from JSON.
#include "framework/LocalizationData.h"

#include <algorithm>

#include "framework/JsonMgr.h"

// Pairs each text identifier with its name and fills the text table's records from parsed JSON.
// NameOf searches the same list that ContentTypeNames hands out, so a name is written in one
// place. Reading runs from the outside in: the table's from_json gives its entry list to
// JsonMgr::ReadField, which comes back to the entry's from_json for each array element. A wrong
// type or an out-of-range number leaves as an exception, so whoever starts the reading must catch
// it.
const std::array<LocalizationData::ContentTypeName, 55>& LocalizationData::ContentTypeNames() {
    // Built once, on the first call. The size must grow with the enumeration: too many entries do
    // not compile, while too few leave zeroed ones at the end that read as TITLE_LEVEL with an
    // empty name.
    static const std::array<ContentTypeName, 55> names = {{
        {ContentType::TITLE_LEVEL, "TITLE_LEVEL"},
        {ContentType::TITLE_VICTORY, "TITLE_VICTORY"},
        {ContentType::TITLE_SETTING, "TITLE_SETTING"},
        {ContentType::TITLE_THEME, "TITLE_THEME"},
        {ContentType::TITLE_THEME_UNLOCK, "TITLE_THEME_UNLOCK"},
        {ContentType::TITLE_THEME_CARD_TRY, "TITLE_THEME_CARD_TRY"},
        {ContentType::TITLE_RATE_THANKS, "TITLE_RATE_THANKS"},
        {ContentType::TITLE_TROPHY_ROOM, "TITLE_TROPHY_ROOM"},
        {ContentType::TITLE_MODE_CHALLENGE, "TITLE_MODE_CHALLENGE"},
        {ContentType::TITLE_MODE_CLASSIC, "TITLE_MODE_CLASSIC"},
        {ContentType::BTN_MAIN_CHALLENGE, "BTN_MAIN_CHALLENGE"},
        {ContentType::BTN_MAIN_CLASSIC, "BTN_MAIN_CLASSIC"},
        {ContentType::BTN_MAIN_NEXT_SEASON, "BTN_MAIN_NEXT_SEASON"},
        {ContentType::BTN_SKIP, "BTN_SKIP"},
        {ContentType::BTN_LEVEL_WIN_NEXT, "BTN_LEVEL_WIN_NEXT"},
        {ContentType::BTN_LEVEL_WIN_TRIPLE_COIN, "BTN_LEVEL_WIN_TRIPLE_COIN"},
        {ContentType::BTN_LEVEL_WIN_MULTI_COIN, "BTN_LEVEL_WIN_MULTI_COIN"},
        {ContentType::BTN_SETTING_THEME, "BTN_SETTING_THEME"},
        {ContentType::BTN_SETTING_HOME, "BTN_SETTING_HOME"},
        {ContentType::BTN_THEME_BUY, "BTN_THEME_BUY"},
        {ContentType::BTN_THEME_UNLOCK_FINISH, "BTN_THEME_UNLOCK_FINISH"},
        {ContentType::BTN_RATE_LATER, "BTN_RATE_LATER"},
        {ContentType::BTN_RATE_GO, "BTN_RATE_GO"},
        {ContentType::BTN_RATE_THANKS, "BTN_RATE_THANKS"},
        {ContentType::BTN_RESULT_OK, "BTN_RESULT_OK"},
        {ContentType::BTN_GET_LOWER, "BTN_GET_LOWER"},
        {ContentType::BTN_GO, "BTN_GO"},
        {ContentType::BTN_CONTINUE, "BTN_CONTINUE"},
        {ContentType::BTN_OWNED, "BTN_OWNED"},
        {ContentType::TIP_LOAD, "TIP_LOAD"},
        {ContentType::TIP_NO_MOVE, "TIP_NO_MOVE"},
        {ContentType::TIP_GUIDE_WELCOME, "TIP_GUIDE_WELCOME"},
        {ContentType::TIP_GUIDE_PLAY_WAY_1, "TIP_GUIDE_PLAY_WAY_1"},
        {ContentType::TIP_GUIDE_PLAY_WAY_2, "TIP_GUIDE_PLAY_WAY_2"},
        {ContentType::TIP_GUIDE_PLAY_WAY_3, "TIP_GUIDE_PLAY_WAY_3"},
        {ContentType::TIP_RATE, "TIP_RATE"},
        {ContentType::TIP_RATE_THANKS, "TIP_RATE_THANKS"},
        {ContentType::TIP_ADS_NOT_READY, "TIP_ADS_NOT_READY"},
        {ContentType::TIP_REMIND_NEXT_STEP_FAIL, "TIP_REMIND_NEXT_STEP_FAIL"},
        {ContentType::TIP_THEME_TRYING, "TIP_THEME_TRYING"},
        {ContentType::TIP_SOUND, "TIP_SOUND"},
        {ContentType::TIP_VIBRATION, "TIP_VIBRATION"},
        {ContentType::TIP_SHARE, "TIP_SHARE"},
        {ContentType::TIP_THEME_CARD_OWNED, "TIP_THEME_CARD_OWNED"},
        {ContentType::TIP_THEME_CARD_UNLOCK_CONDITION_1, "TIP_THEME_CARD_UNLOCK_CONDITION_1"},
        {ContentType::TIP_THEME_CARD_UNLOCK_CONDITION_2, "TIP_THEME_CARD_UNLOCK_CONDITION_2"},
        {ContentType::TIP_THEME_UNLOCK_FINISH, "TIP_THEME_UNLOCK_FINISH"},
        {ContentType::TIP_CHALLENGE_MODE_DISABLE_THEME, "TIP_CHALLENGE_MODE_DISABLE_THEME"},
        {ContentType::TIP_CHALLENGE_MODE_COMPLETED, "TIP_CHALLENGE_MODE_COMPLETED"},
        {ContentType::TEXT_SHARE_TITLE, "TEXT_SHARE_TITLE"},
        {ContentType::TEXT_SHARE_CONTENT, "TEXT_SHARE_CONTENT"},
        {ContentType::TEXT_SHARE_EXTERNAL_TROPHY, "TEXT_SHARE_EXTERNAL_TROPHY"},
        {ContentType::TIP_COLOR_MARKS, "TIP_COLOR_MARKS"},
        {ContentType::TIP_DEAD_END_WARNING, "TIP_DEAD_END_WARNING"},
        {ContentType::TIP_NO_WAY_OUT, "TIP_NO_WAY_OUT"},
    }};
    return names;
}

std::string_view LocalizationData::NameOf(ContentType type) {
    const auto& names = ContentTypeNames();
    // A search, not an index, because the numbers have gaps: BTN_MAIN_CHALLENGE is 13 but stands
    // at position 10.
    const auto found = std::find_if(names.begin(), names.end(),
                                    [type](const ContentTypeName& entry) { return entry.type == type; });
    // The names view string literals, so a result stays valid for the whole run.
    return found != names.end() ? found->name : std::string_view();
}

// An absent or null key keeps the record's default, so an entry without fontType gets
// ARIAL_ROUNDED_MT_PRO and one without contentType counts as TITLE_LEVEL.
void from_json(const nlohmann::json& json, LocalizationData::ContentConfig& config) {
    // The number is cast without a check against the named values: 33 is accepted here and then
    // matches no named type. A quoted "13" is refused, as it is not an integer.
    JsonMgr::ReadField(json, "contentType", config.contentType);
    JsonMgr::ReadField(json, "content", config.content);
    JsonMgr::ReadField(json, "fontType", config.fontType);
}

// One bad entry refuses the whole table, because its exception passes through here; `data` may
// then be partly filled and should be dropped.
void from_json(const nlohmann::json& json, LocalizationData& data) {
    // Model_LocalizationText files a loaded table under the language of its own asset list, so
    // this value does not decide which language the texts serve.
    JsonMgr::ReadField(json, "language", data.language);
    // Replaces the list instead of adding to it, and keeps the order of the file.
    JsonMgr::ReadField(json, "languageConfigList", data.languageConfigList);
}
