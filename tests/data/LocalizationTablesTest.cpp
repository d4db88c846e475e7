// Checks the shipped text tables: every key in every language, the English arguments everywhere,
// clean whitespace and line breaks, and only characters that the game's fonts can draw.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <iconv.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The closing slash is needed: file names are appended as plain strings, as in kTableDir +
// "French" + ".json".
const std::string kTableDir = POURLUME_TEST_SOURCE_DIR "/../data/Data/LocalizationData/";

// Debian's files of the faces the game draws with; the build copies them from these places.
const char* const kLatinFaces[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};
// This is a collection holding several faces in one file, so it is opened with the cjkFaceIndex of
// a language.
const char* const kCjkFace = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The marker is four ordinary characters, a space, a backslash, the letter n and a space, and not
// a real newline. The whitespace test relies on its exact length.
const std::string kLineBreak = " \\n ";
constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kIdeographicSpace = 0x3000;

// The script decides which tests look at a table: LATIN ones are held to the Latin faces'
// repertoire, the others must mostly be written in their own characters.
enum class Script { LATIN, CHINESE, JAPANESE, KOREAN };

struct Language {
    const char* name;  // also the asset name of its table
    int value;         // LanguageType
    Script script;
    // CJK only: the national character set its text keeps to, and the face of the CJK collection
    // with that country's glyph forms.
    const char* charset;
    // An index of -1 keeps the language out of the CJK glyph test, just as a null charset keeps it
    // out of the character set test.
    int cjkFaceIndex;
};

// The name must match the file name and the value must match the "language" number inside that
// file. The English row is also the reference for other tests, which find it by the name "English"
// or skip it by the value 0.
const Language kLanguages[] = {
    {"English", 0, Script::LATIN, nullptr, -1},     {"Chinese", 1, Script::CHINESE, "GB2312", 2},
    {"Japanese", 2, Script::JAPANESE, "EUC-JP", 0}, {"Korean", 3, Script::KOREAN, "EUC-KR", 1},
    {"French", 4, Script::LATIN, nullptr, -1},      {"German", 5, Script::LATIN, nullptr, -1},
    {"Spanish", 6, Script::LATIN, nullptr, -1},     {"Portuguese", 7, Script::LATIN, nullptr, -1},
};

struct Entry {
    int contentType = -1;
    std::string content;
    int fontType = -1;
};

// When loading stops early, loaded stays false and error says why, but entries read before a bad
// one remain. Tests that walk the entries without asking for loaded then see only that first part.
struct Table {
    bool loaded = false;
    std::string error;
    int language = -1;
    std::vector<Entry> entries;
};

struct ContentTypeName {
    std::string name;
    int value;
};

// Accepts ASCII digits only and takes any char value, unlike std::isdigit, which must not be given
// a negative one.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A file that cannot be opened gives nullopt, while an empty one gives an empty string, which
// LoadTable then reports as not being a JSON object.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of "NAME = VALUE"; a malformed line is kept with value -1 so the list test reports it.
std::vector<ContentTypeName> LoadContentTypes() {
    std::vector<ContentTypeName> types;
    // A missing file simply yields no lines; the list test turns the empty result into a failure.
    std::ifstream in(kTableDir + "content_types.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto separator = line.find(" = ");
        if (separator == std::string::npos) {
            types.push_back({line, -1});
            continue;
        }
        // The separator is three characters long: in "TITLE = 12" it is found at 5 and the number
        // starts at 8. A trailing space or carriage return is not a digit and makes the value -1.
        const std::string number = line.substr(separator + 3);
        const bool digits = !number.empty() && std::all_of(number.begin(), number.end(), IsDigit);
        types.push_back({line.substr(0, separator), digits ? std::stoi(number) : -1});
    }
    return types;
}

Table LoadTable(const Language& language) {
    Table table;
    const std::string path = kTableDir + language.name + ".json";
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        table.error = "cannot read " + path;
        return table;
    }
    // Exceptions are off, so broken JSON becomes a discarded value and ends up in the table's
    // error rather than stopping the test program.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        table.error = "not a JSON object";
        return table;
    }
    const auto languageIt = document.find("language");
    const auto listIt = document.find("languageConfigList");
    if (languageIt == document.end() || !languageIt->is_number_integer() || listIt == document.end() ||
        !listIt->is_array()) {
        table.error = "needs an integer \"language\" and an array \"languageConfigList\"";
        return table;
    }
    table.language = languageIt->get<int>();
    for (const nlohmann::json& item : *listIt) {
        // The order of these checks matters: the item is const, and indexing a const JSON object
        // by a key it lacks is undefined, so each contains() comes before the access to that key.
        if (!item.is_object() || !item.contains("contentType") || !item["contentType"].is_number_integer() ||
            !item.contains("content") || !item["content"].is_string() || !item.contains("fontType") ||
            !item["fontType"].is_number_integer()) {
            table.error =
                "entry without integer contentType, string content and integer fontType: " + item.dump();
            return table;
        }
        table.entries.push_back({item["contentType"].get<int>(), item["content"].get<std::string>(),
                                 item["fontType"].get<int>()});
    }
    // Set only after the last entry has passed, so a loaded table holds every item of its list.
    table.loaded = true;
    return table;
}

const std::map<std::string, Table>& Tables() {
    // The tables are read on the first call and kept for the whole run, so the tests share one
    // copy and the pointers returned by Find stay valid. Each language gets an entry even when its
    // file fails to load, so at() with a name from kLanguages finds one.
    static const std::map<std::string, Table> tables = [] {
        std::map<std::string, Table> loaded;
        for (const Language& language : kLanguages) {
            loaded[language.name] = LoadTable(language);
        }
        return loaded;
    }();
    return tables;
}

const std::vector<ContentTypeName>& ContentTypes() {
    static const std::vector<ContentTypeName> types = LoadContentTypes();
    return types;
}

// Used for messages; a number missing from the list still gives readable text, such as "type 42".
std::string TypeName(int value) {
    for (const ContentTypeName& type : ContentTypes()) {
        if (type.value == value) {
            return type.name;
        }
    }
    return "type " + std::to_string(value);
}

// The first entry of a type, as the game looks it up.
const Entry* Find(const Table& table, int contentType) {
    // The result points into the table itself and is null when the type has no entry, so callers
    // test it before use.
    for (const Entry& entry : table.entries) {
        if (entry.contentType == contentType) {
            return &entry;
        }
    }
    return nullptr;
}

// Turns bytes into code points so that the checks below see whole characters. A bad lead byte, a
// bad following byte or a sequence cut off by the end of the text makes the whole result nullopt.
std::optional<std::u32string> DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2
        // >> 4 is 0xE, so three. A following byte such as 0xA9 in the lead position matches no
        // pattern and gives 0.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        // The shift leaves a mask for the payload bits of the lead byte, 0x1F for a length of 2.
        // For the bytes C3 A9 the lead gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

// The reverse of DecodeUtf8, needed because iconv is fed one character at a time as UTF-8. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
std::string EncodeUtf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The number is not padded to four digits, so 0xE9 prints as U+E9.
std::string Hex(char32_t code) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(code);
    return out.str();
}

// The argument numbers a format uses, or an error when a brace is not part of a {N} argument
// (composite formatting would throw on a stray one at run time).
struct Arguments {
    // A set, so an argument used twice counts once and its position in the sentence does not
    // matter; translations may reorder arguments freely.
    std::set<int> indices;
    std::string error;
};

Arguments ParseArguments(const std::string& format) {
    Arguments result;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '}') {
            result.error = "stray '}' at " + std::to_string(i);
            return result;
        }
        if (format[i] != '{') {
            continue;
        }
        const size_t close = format.find('}', i);
        // A brace that is never closed gives an empty inside and so an error. Doubled braces and
        // forms with a format such as "{0:N}" are rejected as well, since only digits may stand
        // between the braces.
        const std::string inside = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), IsDigit)) {
            result.error = "brace at " + std::to_string(i) + " is not a {N} argument";
            return result;
        }
        result.indices.insert(std::stoi(inside));
        // Jumps to the closing brace, and the loop then steps past it; otherwise that brace would
        // be taken for a stray one. In "{0} of {1}" the scan goes from 0 to 2, then on to the
        // brace at 7, and finds 0 and 1.
        i = close;
    }
    return result;
}

// Counts the no-break and the ideographic space too, so neither can hide at the end of a text.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == kNoBreakSpace || c == kIdeographicSpace;
}

// Covers the main block of unified ideographs only; rarer characters from the extension blocks do
// not count.
bool IsHan(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}
// The range spans the hiragana block and the katakana block that directly follows it.
bool IsKana(char32_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}
// Covers the composed syllables; single letters of the Korean alphabet do not count.
bool IsHangul(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}

// One character of the script is enough, so a text mixed with Latin words or digits still counts
// as native. For LATIN the answer is false whatever the text, so the caller leaves those languages
// out of this check.
bool HasNativeScript(Script script, const std::u32string& text) {
    return std::any_of(text.begin(), text.end(), [script](char32_t c) {
        switch (script) {
            case Script::CHINESE:
                return IsHan(c);
            case Script::JAPANESE:
                return IsKana(c) || IsHan(c);
            case Script::KOREAN:
                return IsHangul(c);
            case Script::LATIN:
                return false;
        }
        return false;
    });
}

// Latin-1, Latin Extended-A and the typographic dashes, quotes and ellipsis: what both Latin faces
// hold, and what the European languages need.
bool IsLatinFaceCharacter(char32_t c) {
    // The ranges leave out the control characters: everything below 0x20, and 0x7F to 0x9F.
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0x17F) || c == 0x2013 || c == 0x2014 ||
           (c >= 0x2018 && c <= 0x201E) || c == 0x2026;
}

// Whether a character belongs to the two-byte national set: every CJK font covers these.
bool InNationalCharset(iconv_t converter, char32_t code) {
    std::string in = EncodeUtf8(code);
    char out[8];
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out;
    size_t outLeft = sizeof(out);
    // A call without buffers puts the converter back into its initial state, so one character's
    // result cannot depend on the one before, which may have failed.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // iconv moves the pointers and lowers the counts as it works. It returns -1 for a character
    // that the set cannot express, and a rest of input means that the character was not fully
    // converted.
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
        return false;
    }
    // The buffer has 8 bytes, so 6 left over means that 2 were written. ASCII comes out as a
    // single byte and is refused here; the caller accepts it separately.
    const size_t written = sizeof(out) - outLeft;
    // Half-width kana and the JIS X 0212 supplement come out as escapes below 0xA1.
    return written == 2 && static_cast<unsigned char>(out[0]) >= 0xA1 &&
           static_cast<unsigned char>(out[1]) >= 0xA1;
}

// Every character used by the tables of one script, with one place it occurs for messages.
std::map<char32_t, std::string> CharactersOf(const Language& language) {
    std::map<char32_t, std::string> found;
    const Table& table = Tables().at(language.name);
    for (const Entry& entry : table.entries) {
        // Works on a copy in which each marker becomes a real newline, which is then skipped.
        // Otherwise the marker's backslash, which is never drawn, would have to be present in
        // every font.
        std::string text = entry.content;
        for (size_t at = text.find(kLineBreak); at != std::string::npos; at = text.find(kLineBreak)) {
            text.replace(at, kLineBreak.size(), "\n");
        }
        const std::optional<std::u32string> codes = DecodeUtf8(text);
        if (!codes) {
            continue;
        }
        for (char32_t c : *codes) {
            if (c != '\n') {
                // emplace leaves an existing key alone, so the place reported is the first one
                // where the character occurs.
                found.emplace(c, std::string(language.name) + " " + TypeName(entry.contentType));
            }
        }
    }
    return found;
}

// Ties TTF_Quit to the end of the scope, so a test that leaves through a failed assertion still
// shuts the library down, and only if it was started.
class TtfSession {
public:
    TtfSession() : ok_(TTF_Init() == 0) {}
    ~TtfSession() {
        if (ok_) {
            TTF_Quit();
        }
    }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// The failed assertion returns from this helper alone, so the calling test goes on with its next
// face. Glyphs are checked with EXPECT, which reports every missing one and still reaches the
// closing of the font.
void ExpectFaceDraws(const char* path, int faceIndex, const std::map<char32_t, std::string>& characters) {
    TTF_Font* font = TTF_OpenFontIndex(path, 24, faceIndex);
    ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
    for (const auto& [code, where] : characters) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(code)))
            << path << " face " << faceIndex << " has no glyph for " << Hex(code) << " (" << where << ")";
    }
    TTF_CloseFont(font);
}

TEST(LocalizationTables, ContentTypeListIsWellFormed) {
    const auto& types = ContentTypes();
    ASSERT_FALSE(types.empty()) << "content_types.txt is missing or empty";
    std::set<std::string> names;
    // Starting at -1 lets the first value be 0. Values must rise strictly, so none can repeat, but
    // gaps are allowed.
    int previous = -1;
    for (const ContentTypeName& type : types) {
        // The cast is needed because the character functions are undefined for the negative values
        // that a char outside ASCII can have.
        const bool nameOk = !type.name.empty() && std::isupper(static_cast<unsigned char>(type.name[0])) &&
                            std::all_of(type.name.begin(), type.name.end(), [](char c) {
                                return std::isupper(static_cast<unsigned char>(c)) ||
                                       std::isdigit(static_cast<unsigned char>(c)) || c == '_';
                            });
        EXPECT_TRUE(nameOk) << "bad name in line \"" << type.name << "\"";
        EXPECT_GE(type.value, 0) << "line \"" << type.name << "\" is not NAME = VALUE";
        EXPECT_TRUE(names.insert(type.name).second) << type.name << " is listed twice";
        EXPECT_GT(type.value, previous) << type.name << " breaks the enumeration order";
        // Taking the maximum keeps a malformed line's -1 from lowering the bar: after 3 and -1, a
        // value of 2 is still compared with 3 and fails.
        previous = std::max(previous, type.value);
    }
}

TEST(LocalizationTables, EveryTableParsesAndNamesItsLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        const Table& table = Tables().at(language.name);
        ASSERT_TRUE(table.loaded) << table.error;
        // Catches a table saved under another language's file name.
        EXPECT_EQ(table.language, language.value);
        for (const Entry& entry : table.entries) {
            // DEFAULT 0 or ARIAL_ROUNDED_MT_PRO 1.
            EXPECT_TRUE(entry.fontType == 0 || entry.fontType == 1)
                << TypeName(entry.contentType) << " has font type " << entry.fontType;
            EXPECT_TRUE(DecodeUtf8(entry.content).has_value())
                << TypeName(entry.contentType) << " is not UTF-8";
        }
    }
}

// The first entry of a type wins, so a second one would be dead text; a type the game does not
// know is a typo of one it does.
TEST(LocalizationTables, EveryKnownTypeAppearsOnceWithText) {
    std::set<int> known;
    for (const ContentTypeName& type : ContentTypes()) {
        known.insert(type.value);
    }
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        const Table& table = Tables().at(language.name);
        ASSERT_TRUE(table.loaded) << table.error;
        std::map<int, int> count;
        for (const Entry& entry : table.entries) {
            ++count[entry.contentType];
            EXPECT_TRUE(known.count(entry.contentType)) << "unknown content type " << entry.contentType;
        }
        for (const ContentTypeName& type : ContentTypes()) {
            // Indexing the map creates a count of 0 for a type that the table lacks, so a missing
            // type fails here as "appears 0 times" and the null entry below needs no report of its
            // own.
            EXPECT_EQ(count[type.value], 1) << type.name << " appears " << count[type.value] << " times";
            const Entry* entry = Find(table, type.value);
            if (entry != nullptr) {
                EXPECT_FALSE(entry->content.empty()) << type.name << " is empty";
            }
        }
    }
}

TEST(LocalizationTables, ArgumentsMatchEnglish) {
    const Table& english = Tables().at("English");
    ASSERT_TRUE(english.loaded) << english.error;
    for (const ContentTypeName& type : ContentTypes()) {
        const Entry* reference = Find(english, type.value);
        if (reference == nullptr) {
            continue;  // reported by the presence test
        }
        const Arguments expected = ParseArguments(reference->content);
        EXPECT_TRUE(expected.error.empty()) << "English " << type.name << ": " << expected.error;
        // The caller fills {0}…{n-1}; a gap means an argument that is never shown.
        int next = 0;
        // The set is walked in ascending order, so the indices must be 0, 1, 2 and so on. With {0}
        // and {2} the second step compares 2 with 1 and fails.
        for (int index : expected.indices) {
            EXPECT_EQ(index, next++) << "English " << type.name << " skips an argument";
        }
        for (const Language& language : kLanguages) {
            const Table& table = Tables().at(language.name);
            // A table that did not load, or an entry it lacks, is passed over here because the
            // tests above already report it.
            const Entry* entry = table.loaded ? Find(table, type.value) : nullptr;
            if (entry == nullptr) {
                continue;
            }
            const Arguments actual = ParseArguments(entry->content);
            EXPECT_TRUE(actual.error.empty()) << language.name << " " << type.name << ": " << actual.error;
            EXPECT_EQ(actual.indices, expected.indices)
                << language.name << " " << type.name << ": \"" << entry->content << "\"";
        }
    }
}

TEST(LocalizationTables, WhitespaceAndLineBreaksAreClean) {
    for (const Language& language : kLanguages) {
        const Table& table = Tables().at(language.name);
        for (const Entry& entry : table.entries) {
            const std::string where = std::string(language.name) + " " + TypeName(entry.contentType);
            const std::string& text = entry.content;
            const std::optional<std::u32string> codes = DecodeUtf8(text);
            if (!codes || codes->empty()) {
                continue;  // reported elsewhere
            }
            // Looks at decoded characters, as the no-break and ideographic spaces take several
            // bytes in UTF-8. It also forbids a text that starts or ends with the line break
            // marker, whose outer characters are spaces.
            EXPECT_FALSE(IsSpace(codes->front()) || IsSpace(codes->back()))
                << where << " has whitespace at an end";
            EXPECT_FALSE(
                std::any_of(codes->begin(), codes->end(), [](char32_t c) { return c < 0x20 || c == 0x7F; }))
                << where << " holds a control character (a real newline instead of the marker?)";
            EXPECT_EQ(text.find("  "), std::string::npos) << where << " has a double space";
            // A backslash is only ever part of the four-character marker.
            for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
                // The marker begins one character before its backslash, so at must be at least 1
                // or the subtraction would wrap around. In "A \n B" the backslash is at 2 and the
                // four characters from 1 are compared. Two breaks in a row may share the space
                // between them.
                const bool marker = at >= 1 && text.compare(at - 1, kLineBreak.size(), kLineBreak) == 0;
                EXPECT_TRUE(marker) << where << " has a backslash outside \" \\n \": \"" << text << "\"";
            }
        }
    }
}

// A plain space before ! ? : ; lets the line wrap leave the mark alone at the start of a line.
TEST(LocalizationTables, FrenchHighPunctuationIsHeldByNoBreakSpace) {
    const Table& french = Tables().at("French");
    ASSERT_TRUE(french.loaded) << french.error;
    for (const Entry& entry : french.entries) {
        const std::optional<std::u32string> codes = DecodeUtf8(entry.content);
        if (!codes) {
            continue;
        }
        for (size_t i = 0; i < codes->size(); ++i) {
            const char32_t c = (*codes)[i];
            if (c == '!' || c == '?' || c == ':' || c == ';') {
                // Each mark is checked on its own, so one at the very start fails, and in "?!" the
                // second mark would need its own no-break space too.
                EXPECT_TRUE(i > 0 && (*codes)[i - 1] == kNoBreakSpace)
                    << TypeName(entry.contentType) << ": \"" << entry.content
                    << "\" needs a no-break space before '" << static_cast<char>(c) << "'";
            }
        }
    }
}

// Catches a table pasted from English and never translated.
TEST(LocalizationTables, TablesAreTranslated) {
    const Table& english = Tables().at("English");
    ASSERT_TRUE(english.loaded) << english.error;
    for (const Language& language : kLanguages) {
        if (language.value == 0) {
            continue;
        }
        const Table& table = Tables().at(language.name);
        ASSERT_TRUE(table.loaded) << table.error;
        // Both limits are written as products to avoid rounding in integer division. Of 100
        // entries, 19 equal to the English pass and 20 fail; for a non-Latin script 91 native
        // texts pass and 90 fail.
        size_t same = 0;
        size_t native = 0;
        for (const Entry& entry : table.entries) {
            const Entry* reference = Find(english, entry.contentType);
            // Adds 1 when the comparison holds; an entry whose type English lacks counts as
            // different.
            same += reference != nullptr && reference->content == entry.content;
            const std::optional<std::u32string> codes = DecodeUtf8(entry.content);
            native += codes && HasNativeScript(language.script, *codes);
        }
        // Short loanwords ("OK", "Vibration") may stay as they are.
        EXPECT_LT(same * 5, table.entries.size())
            << language.name << ": " << same << " texts equal the English";
        if (language.script != Script::LATIN) {
            EXPECT_GT(native * 10, table.entries.size() * 9)
                << language.name << ": only " << native << " texts are written in its script";
        }
    }
}

TEST(LocalizationTables, EuropeanTablesKeepToTheLatinFacesRepertoire) {
    for (const Language& language : kLanguages) {
        if (language.script != Script::LATIN) {
            continue;
        }
        for (const auto& [code, where] : CharactersOf(language)) {
            EXPECT_TRUE(IsLatinFaceCharacter(code)) << Hex(code) << " in " << where;
        }
    }
}

TEST(LocalizationTables, CjkTablesKeepToTheirNationalCharacterSets) {
    for (const Language& language : kLanguages) {
        if (language.charset == nullptr) {
            continue;
        }
        // The target set comes first and the source second. One converter serves all characters of
        // the language, as InNationalCharset resets it before each.
        iconv_t converter = iconv_open(language.charset, "UTF-8");
        // iconv_open reports failure as -1 cast to its handle type, not as a null pointer.
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "no converter to " << language.charset;
        for (const auto& [code, where] : CharactersOf(language)) {
            const bool ok = (code >= 0x20 && code < 0x7F) || InNationalCharset(converter, code);
            EXPECT_TRUE(ok) << Hex(code) << " in " << where << " is outside " << language.charset;
        }
        iconv_close(converter);
    }
}

// The glyph checks need the font packages: CI installs the Latin ones; the CJK collection is
// there only where fonts-noto-cjk is installed.
TEST(LocalizationTables, LatinFacesDrawEveryEuropeanCharacter) {
    // The skip leaves the whole test, so both faces must be installed for either to be checked.
    for (const char* path : kLatinFaces) {
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << path << " is not installed";
        }
    }
    TtfSession ttf;
    ASSERT_TRUE(ttf.ok()) << TTF_GetError();
    std::map<char32_t, std::string> characters;
    for (const Language& language : kLanguages) {
        if (language.script == Script::LATIN) {
            // merge moves over only characters not yet present, so a message names the first
            // language in the list that uses the character.
            characters.merge(CharactersOf(language));
        }
    }
    for (const char* path : kLatinFaces) {
        // Both faces must hold the full set of characters from every Latin-script table. Index 0
        // is the first face of the file.
        ExpectFaceDraws(path, 0, characters);
    }
}

TEST(LocalizationTables, CjkFaceDrawsEveryCjkCharacter) {
    if (!std::filesystem::exists(kCjkFace)) {
        GTEST_SKIP() << kCjkFace << " is not installed (Debian package fonts-noto-cjk)";
    }
    TtfSession ttf;
    ASSERT_TRUE(ttf.ok()) << TTF_GetError();
    for (const Language& language : kLanguages) {
        if (language.cjkFaceIndex >= 0) {
            // Each language is checked only against its own face of the collection, with the
            // characters of its own table.
            ExpectFaceDraws(kCjkFace, language.cjkFaceIndex, CharactersOf(language));
        }
    }
}

}  // namespace
