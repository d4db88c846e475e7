// Localized texts: the enumeration of texts against the shipped list, every text in every shipped
// table, lookups (first entry wins, line breaks, missing texts), argument filling and the choice
// of the run's language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/LocalizationData.h"
#include "framework/LocalizationMgr.h"
#include "framework/Model_LocalizationText.h"

namespace {

using LanguageType = Model_LocalizationText::LanguageType;
using ContentType = Model_LocalizationText::ContentType;

// The macro must expand to a string literal, because the two pieces are joined by literal
// concatenation. The fixture points AppPaths at this folder, and the list test opens a file under
// it directly.
const std::string kDataDir = POURLUME_TEST_SOURCE_DIR "/../data";

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable instead of setting it, which is how the last test takes
    // LANG out of the way.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before the environment changes, since setenv and
        // unsetenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Kept as a bare pointer and read again by the destructor, so the characters must outlive the
    // object; the tests pass string literals.
    const char* name;
    // No value means the variable was not set at all, so the destructor unsets it; a variable that
    // was set to an empty string is put back as empty.
    std::optional<std::string> previous;
};

// Entries come by value so that a braced list at the call can be moved on into the table.
LocalizationData Table(LanguageType language, std::vector<LocalizationData::ContentConfig> entries) {
    LocalizationData data;
    data.SetLanguage(language);
    data.SetLanguageConfigList(std::move(entries));
    return data;
}

// The model and the manager are reached through Instance(), so what a test sets there is not held
// by the fixture object and has to be put back in TearDown.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // Read before the override, or TearDown would restore the test folder instead of the
        // former one.
        previousData = AppPaths::DataDir();
        AppPaths::SetDataDir(kDataDir);
    }
    void TearDown() override {
        // gtest runs TearDown before it destroys the fixture, so the scene member still exists
        // while the singletons are used here.
        Model_LocalizationText::Instance()->SetCurrentLanguage(LanguageType::ENGLISH);
        LocalizationMgr::SetLocalizationEnableSource(nullptr);
        AppPaths::SetDataDir(previousData);
        Log::SetStderrEnabled(true);
    }
    // Returns the text, or no value on a miss. A miss must also leave the format empty and the
    // font null; the preset "untouched" exposes a failed lookup that does not clear its output.
    std::optional<std::string> Lookup(LanguageType language, ContentType type) {
        std::string format = "untouched";
        std::shared_ptr<Font> font;
        if (!Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(language, type, format, font)) {
            EXPECT_EQ(format, "");
            EXPECT_EQ(font, nullptr);
            return std::nullopt;
        }
        return format;
    }

    Scene scene;
    std::filesystem::path previousData;
};

TEST(LocalizationDataTest, ContentTypesAreTheShippedListInOrder) {
    std::ifstream list(kDataDir + "/Data/LocalizationData/content_types.txt");
    ASSERT_TRUE(list);
    std::vector<std::pair<std::string, int>> shipped;
    std::string line;
    while (std::getline(list, line)) {
        // The separator is three characters long, so the number starts at equals + 3: "NAME = 12"
        // gives "NAME" and 12. Lines without the separator are skipped.
        const std::size_t equals = line.find(" = ");
        if (equals != std::string::npos) {
            shipped.emplace_back(line.substr(0, equals), std::stoi(line.substr(equals + 3)));
        }
    }
    const auto& names = LocalizationData::ContentTypeNames();
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(names.size(), shipped.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].name, shipped[i].first);
        // Name and number are compared at the same position, so reordering or renumbering the
        // texts on one side alone fails here.
        EXPECT_EQ(static_cast<int>(names[i].type), shipped[i].second) << shipped[i].first;
        EXPECT_EQ(LocalizationData::NameOf(names[i].type), shipped[i].first);
    }
    EXPECT_EQ(LocalizationData::NameOf(static_cast<ContentType>(10)), "");
}

TEST_F(LocalizationTest, EveryShippedTableHoldsEveryText) {
    const auto dict = Model_LocalizationText::LoadLocalizationDataDict();
    // Together with the count check in the loop, this rules out both a language that did not load
    // and a surplus one.
    ASSERT_EQ(dict.size(), Model_LocalizationText::LANGUAGE_TABLES.size());
    // Lookup reads from the model, so the freshly loaded tables must be installed before the loop.
    Model_LocalizationText::Instance()->SetLocalizationDataDict(dict);
    for (const auto& table : Model_LocalizationText::LANGUAGE_TABLES) {
        SCOPED_TRACE(table.assetKey);
        // at() throws for a missing key, so a missing language has to end the test before the next
        // line.
        ASSERT_EQ(dict.count(table.language), 1u);
        EXPECT_EQ(dict.at(table.language).Language(), table.language);
        for (const auto& content : LocalizationData::ContentTypeNames()) {
            const auto text = Lookup(table.language, content.type);
            ASSERT_TRUE(text.has_value()) << content.name;
            EXPECT_FALSE(text->empty()) << content.name;
            EXPECT_EQ(text->find(Model_LocalizationText::LINE_BREAK_STR), std::string::npos) << content.name;
        }
    }
    // The English share text takes its three arguments.
    const auto share = Lookup(LanguageType::ENGLISH, ContentType::TEXT_SHARE_CONTENT);
    ASSERT_TRUE(share.has_value());
    const std::string filled = Model_LocalizationText::FormatContent(*share, {"NAME", "EXTRA", "LINK"});
    EXPECT_NE(filled.find("NAME"), std::string::npos);
    EXPECT_NE(filled.find("LINK"), std::string::npos);
}

TEST_F(LocalizationTest, LookupsTakeTheFirstEntryAndTurnMarkersIntoLineBreaks) {
    using Entry = LocalizationData::ContentConfig;
    // One French table replaces the whole dictionary. English is then missing as a language and
    // TIP_SHARE as an entry, the two kinds of miss checked below.
    Model_LocalizationText::Instance()->SetLocalizationDataDict({
        {LanguageType::FRENCH, Table(LanguageType::FRENCH,
                                     {
                                         Entry{ContentType::TIP_LOAD, "Premier \\n Second", {}},
                                         Entry{ContentType::TIP_SOUND, "Son", {}},
                                         Entry{ContentType::TIP_SOUND, "Doublon", {}},
                                         Entry{ContentType::TIP_RATE, " \\n a \\n  \\n b\\nc \\n ", {}},
                                     })},
    });
    EXPECT_EQ(Lookup(LanguageType::FRENCH, ContentType::TIP_LOAD), "Premier\nSecond");
    EXPECT_EQ(Lookup(LanguageType::FRENCH, ContentType::TIP_SOUND), "Son");
    // Every whole marker goes, spaces included; a backslash-n without its spaces stays as written.
    EXPECT_EQ(Lookup(LanguageType::FRENCH, ContentType::TIP_RATE), "\na\n\nb\\nc\n");
    EXPECT_EQ(Lookup(LanguageType::FRENCH, ContentType::TIP_SHARE), std::nullopt) << "no fallback to English";
    EXPECT_EQ(Lookup(LanguageType::ENGLISH, ContentType::TIP_LOAD), std::nullopt) << "no table";

    // The current-language lookup follows CurrentLanguage.
    std::string format;
    std::shared_ptr<Font> font;
    Model_LocalizationText::Instance()->SetCurrentLanguage(LanguageType::FRENCH);
    EXPECT_TRUE(Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(ContentType::TIP_SOUND,
                                                                                 format, font));
    EXPECT_EQ(format, "Son");
    // The same call now has to miss, since the dictionary holds no English table; a hit would mean
    // the language was not read again.
    Model_LocalizationText::Instance()->SetCurrentLanguage(LanguageType::ENGLISH);
    EXPECT_FALSE(Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(ContentType::TIP_SOUND,
                                                                                  format, font));
}

TEST(LocalizationFormatTest, ArgumentsFillTheirPlacesAndMalformedFormatsStayAsWritten) {
    // This test has no fixture, so it silences the log itself and turns it back on at the end.
    Log::SetStderrEnabled(false);
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // Doubled braces stand for literal ones, and an empty argument fills its place with nothing.
    // An index past the arguments, an unclosed brace, a non-numeric or empty place, a width such
    // as {0,5} and an index too large for 64 bits leave the format unchanged. In the last row the
    // inserted "{1}" is not scanned again.
    const Case cases[] = {
        {"Level {0}", {"12"}, "Level 12"},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again"},
        {"{0}{1}{2}", {"x", "", "z"}, "xz"},
        {"{{0}} is literal", {"a"}, "{0} is literal"},
        {"no arguments", {}, "no arguments"},
        {"{1}", {"only one"}, "{1}"},
        {"{0", {"a"}, "{0"},
        {"{a}", {"a"}, "{a}"},
        {"{}", {"a"}, "{}"},
        {"lone } brace", {"a"}, "lone } brace"},
        {"{0,5}", {"a"}, "{0,5}"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        {"{0}", {"{1}"}, "{1}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Model_LocalizationText::FormatContent(c.format, c.args), c.expected) << c.format;
    }
    Log::SetStderrEnabled(true);
}

TEST(LocalizationLanguageTest, TheFirstTwoLettersPickAmongTheFiveLanguages) {
    struct Case {
        const char* name;
        LanguageType expected;
    };
    // Letter case does not matter, and both the hyphen and the underscore may follow the language.
    // Unlisted languages, the C locale and names shorter than two letters end up as English.
    const Case cases[] = {
        {"fr-CA", LanguageType::FRENCH},   {"fr", LanguageType::FRENCH},
        {"FR_fr", LanguageType::FRENCH},   {"de_DE.UTF-8", LanguageType::GERMAN},
        {"es-419", LanguageType::SPANISH}, {"pt-BR", LanguageType::PORTUGUESE},
        {"en-GB", LanguageType::ENGLISH},  {"zh-CN", LanguageType::ENGLISH},
        {"ja-JP", LanguageType::ENGLISH},  {"ko-KR", LanguageType::ENGLISH},
        {"it-IT", LanguageType::ENGLISH},  {"C.UTF-8", LanguageType::ENGLISH},
        {"f", LanguageType::ENGLISH},      {"", LanguageType::ENGLISH},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationMgr::LanguageOfCultureName(c.name), c.expected) << c.name;
    }
}

TEST_F(LocalizationTest, TheRemoteSwitchDecidesBetweenEnglishAndTheDeviceLanguage) {
    struct Case {
        const char* device;
        bool enabled;
        LanguageType expected;
    };
    // With the switch on, zh-CN still gives English because it is not among the five languages;
    // with it off, de-DE gives English although German is one of them.
    const Case cases[] = {
        {"fr-CA", true, LanguageType::FRENCH},
        {"zh-CN", true, LanguageType::ENGLISH},
        {"de-DE", false, LanguageType::ENGLISH},
        {"pt_BR.UTF-8", true, LanguageType::PORTUGUESE},
    };
    for (const Case& c : cases) {
        // LANG must be set before the manager is asked, and the old value returns at the end of
        // each pass.
        ScopedEnv lang("LANG", c.device);
        LocalizationMgr::Instance()->SetCurrentLanguage(c.enabled);
        EXPECT_EQ(Model_LocalizationText::Instance()->CurrentLanguage(), c.expected) << c.device;
    }
}

TEST_F(LocalizationTest, CreationAndLoadingEndReadTheInstalledSwitch) {
    ScopedEnv lang("LANG", "es-ES");
    bool enabled = true;
    // The reader refers to a local variable, so it must not be called after the test body has
    // ended. The test uninstalls it below, and TearDown does so after an early return.
    LocalizationMgr::SetLocalizationEnableSource([&enabled] { return enabled; });
    // The next call must be the one that creates the manager, otherwise the Spanish result would
    // not show that creation reads the switch.
    ASSERT_FALSE(LocalizationMgr::HasInstance());
    LocalizationMgr::Instance();
    EXPECT_EQ(Model_LocalizationText::Instance()->CurrentLanguage(), LanguageType::SPANISH);
    // Changing the flag alone tells the manager nothing; the refresh is what reads it again.
    enabled = false;
    LocalizationMgr::Instance()->TryRefreshCurrentLanguage();
    EXPECT_EQ(Model_LocalizationText::Instance()->CurrentLanguage(), LanguageType::ENGLISH);
    // Without an installed reader the switch reads as its built-in default, off.
    LocalizationMgr::SetLocalizationEnableSource(nullptr);
    EXPECT_FALSE(LocalizationMgr::IsLocalizationEnable());
}

// On Linux SDL reads the desktop's language list from LANGUAGE once LANG is out of the way.
TEST(LocalizationSystemLanguageTest, WithoutLangTheDevicesPreferredLocaleDecides) {
    ScopedEnv lang("LANG", nullptr);
    ScopedEnv language("LANGUAGE", "pt_BR:en_US");
    // The first entry of the colon-separated list decides, and its underscore comes back as a
    // hyphen.
    EXPECT_EQ(LocalizationMgr::GetSystemLanguageName(), "pt-BR");
    EXPECT_EQ(LocalizationMgr::GetLanguageOfSystem(), LanguageType::PORTUGUESE);
}

}  // namespace
