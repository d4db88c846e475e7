// The language changes at most twice per run: when this manager is created, and when loading
// ends with the configuration fetched meanwhile.
#include "framework/LocalizationMgr.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// Picks a language and hands it to Model_LocalizationText, which keeps it for later lookups. An
// installed callback says whether localization is on; if so, the first two letters of the system's
// locale name select the language. The callback lives in a function-local static, so it can be
// installed before any manager exists, as it must be to count in Awake.
std::function<bool()>& LocalizationEnableSource() {
    static std::function<bool()> source;
    return source;
}

// Plain ASCII arithmetic, independent of the C locale; other bytes pass unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void LocalizationMgr::Awake() {
    SceneSingleton::Awake();
    // An instance that is not alive after the base Awake must not touch the shared language.
    if (!IsAlive()) {
        return;
    }
    SetCurrentLanguage(IsLocalizationEnable());
}

void LocalizationMgr::SetCurrentLanguage(bool localizationEnable) {
    Model_LocalizationText::Instance()->SetCurrentLanguage(localizationEnable ? GetLanguageOfSystem()
                                                                              : LanguageType::ENGLISH);
}

void LocalizationMgr::TryRefreshCurrentLanguage() {
    SetCurrentLanguage(IsLocalizationEnable());
}

LocalizationMgr::LanguageType LocalizationMgr::GetLanguageOfSystem() {
    return LanguageOfCultureName(GetSystemLanguageName());
}

LocalizationMgr::LanguageType LocalizationMgr::LanguageOfCultureName(std::string_view name) {
    if (name.size() < 2) {
        return LanguageType::ENGLISH;
    }
    const std::string prefix{LowerAscii(name[0]), LowerAscii(name[1])};
    if (prefix == "fr") {
        return LanguageType::FRENCH;
    }
    if (prefix == "de") {
        return LanguageType::GERMAN;
    }
    if (prefix == "es") {
        return LanguageType::SPANISH;
    }
    if (prefix == "pt") {
        return LanguageType::PORTUGUESE;
    }
    return LanguageType::ENGLISH;
}

std::string LocalizationMgr::GetSystemLanguageName() {
    // The value is used whole: "de_DE.UTF-8" leads to German, while "C" is too short and leads to
    // English.
    if (const char* lang = std::getenv("LANG"); lang != nullptr && lang[0] != '\0') {
        return lang;
    }
    std::string name;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) {
            name = locales[0].language;
            if (locales[0].country != nullptr) {
                name += std::string("-") + locales[0].country;
            }
        }
        // SDL returns the list and its strings as one allocation, so this frees both; the parts
        // needed are already copied.
        SDL_free(locales);
    }
    return name;
}

void LocalizationMgr::SetLocalizationEnableSource(std::function<bool()> source) {
    LocalizationEnableSource() = std::move(source);
}

bool LocalizationMgr::IsLocalizationEnable() {
    const std::function<bool()>& source = LocalizationEnableSource();
    // Calling an empty std::function would throw, hence the test.
    return source ? source() : false;
}
