// Chooses the language of the run: English, or the device's language among English, French,
// German, Spanish and Portuguese when the remote configuration enables localization.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/Model_LocalizationText.h"
#include "framework/SceneSingleton.h"

class LocalizationMgr : public SceneSingleton<LocalizationMgr> {
public:
    using LanguageType = Model_LocalizationText::LanguageType;

    // The device's language when `localizationEnable`, else ENGLISH.
    void SetCurrentLanguage(bool localizationEnable);
    // From the first two letters of the device's interface language (GetSystemLanguageName).
    static LanguageType GetLanguageOfSystem();
    // SetCurrentLanguage with the cached remote configuration's IsLocalizationEnable.
    void TryRefreshCurrentLanguage();

    // "en" -> ENGLISH, "fr" -> FRENCH, "de" -> GERMAN, "es" -> SPANISH, "pt" -> PORTUGUESE, by the
    // first two letters in any case; anything else, a name shorter than two letters included,
    // ENGLISH. Chinese, Japanese and Korean are never chosen.
    static LanguageType LanguageOfCultureName(std::string_view name);
    // The LANG environment variable when it is set and not empty (so a test or a player can pick
    // the language), else the first of SDL's preferred locales, as "fr-CA"; "" when none is known.
    static std::string GetSystemLanguageName();

    // How the cached remote configuration's IsLocalizationEnable is read. The player data store is
    // a game-layer piece this layer cannot include, so the game installs the reader before this
    // manager is created; until then the switch reads as false (its built-in default).
    static void SetLocalizationEnableSource(std::function<bool()> source);
    static bool IsLocalizationEnable();

protected:
    void Awake() override;
};
