// Write generations of the protected store: a value put back from before (the replaced value
// copied over the current one, a row or a table from an earlier copy, a deleted key's row) is not
// credited; a record of generations that is gone or garbled makes no value believed; a save from
// before generations reads as it always did; values that do not open are kept aside with the key
// in use before anything overwrites them, and an install key that cannot be read touches nothing.
#include "engine/storage/ProtectedPrefs.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <iterator>

#include "tests/support/PrefsTestFolder.h"
#include "tests/support/SqlConnection.h"

namespace {

using Blob = SqlConnection::Blob;
using Rows = std::vector<SqlConnection::Row>;

constexpr const char* COINS = "Sensitive_Sensitive_Int32_coinNum";
constexpr const char* LEVEL = "Sensitive_Sensitive_Int32_classicLevel";
constexpr const char* PROPS = "Sensitive_Sensitive_Int32_propAddNum";

Blob ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Blob(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Blob& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class GenerationsTest : public PrefsTestFolder {
public:
    std::filesystem::path DbFile() const { return dir / ProtectedPrefs::FILE_NAME; }
    std::filesystem::path KeyFile() const { return dir / ProtectedPrefs::KEY_FILE_NAME; }

    // One flush per step, as the game saves a record at each change.
    void Save(std::initializer_list<std::pair<const char*, int>> values) {
        ProtectedPrefs prefs(dir);
        for (const auto& [key, value] : values) {
            prefs.SetInt(key, value);
        }
        ASSERT_TRUE(prefs.Flush());
    }

    int Read(const char* key) { return ProtectedPrefs(dir).GetInt(key, -1); }

    // Every row of the value table, each column as bytes: a copy to put back later.
    std::vector<std::vector<Blob>> TakeRows() {
        SqlConnection sql(DbFile());
        std::vector<std::vector<Blob>> rows;
        for (const auto& row : sql.Rows("SELECT key FROM protected_prefs ORDER BY key")) {
            std::vector<Blob> columns{Blob(row[0].begin(), row[0].end())};
            for (const char* column : {"kind", "sealed", "previous"}) {
                columns.push_back(sql.ReadBlob(
                    std::string("SELECT ") + column + " FROM protected_prefs WHERE key = ?1", {row[0]}));
            }
            rows.push_back(std::move(columns));
        }
        return rows;
    }

    void PutBackRows(const std::vector<std::vector<Blob>>& rows) {
        SqlConnection sql(DbFile());
        ASSERT_EQ(sql.Exec("DELETE FROM protected_prefs"), SQLITE_DONE);
        for (const auto& row : rows) {
            ASSERT_EQ(sql.Exec("INSERT INTO protected_prefs VALUES (?1, ?2, ?3, NULLIF(?4, x''))",
                               {std::string(row[0].begin(), row[0].end()),
                                std::string(row[1].begin(), row[1].end()), row[2], row[3]}),
                      SQLITE_DONE);
        }
    }

    void Exec(const std::string& statement) {
        SqlConnection sql(DbFile());
        ASSERT_EQ(sql.Exec(statement), SQLITE_DONE) << statement;
    }
};

// Each case starts from coins 500, then 300 (coins spent), level 7 written once, and edits the
// file; what was put back must not be credited.
struct PutBack {
    const char* name;
    void (*edit)(GenerationsTest& t, const std::vector<std::vector<Blob>>& before);
    int coins;  // what the coins read as afterwards
    int level;
};

void PrintTo(const PutBack& c, std::ostream* out) {
    *out << c.name;
}

class PutBackTest : public GenerationsTest, public ::testing::WithParamInterface<PutBack> {};

TEST_P(PutBackTest, IsNotCredited) {
    Save({{COINS, 500}, {LEVEL, 7}});
    const auto before = TakeRows();
    Save({{COINS, 300}});
    GetParam().edit(*this, before);
    logged.clear();

    ProtectedPrefs prefs(dir);
    EXPECT_EQ(prefs.GetInt(COINS, -1), GetParam().coins);
    EXPECT_EQ(prefs.GetInt(LEVEL, -1), GetParam().level);
    if (GetParam().coins != 300) {
        EXPECT_FALSE(Lines(LogLevel::Warning, {COINS}).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutBackTest,
    ::testing::Values(
        PutBack{"ReplacedValueOverTheCurrentOne",
                [](GenerationsTest& t, const auto&) {
                    t.Exec(
                        "UPDATE protected_prefs SET sealed = previous WHERE key = "
                        "'Sensitive_Sensitive_Int32_coinNum'");
                },
                -1, 7},
        PutBack{"EveryReplacedValueOverItsCurrentOne",
                [](GenerationsTest& t, const auto&) {
                    t.Exec("UPDATE protected_prefs SET sealed = previous WHERE previous IS NOT NULL");
                },
                -1, 7},
        PutBack{"TheWholeTableFromAnEarlierCopy",
                [](GenerationsTest& t, const auto& before) { t.PutBackRows(before); }, -1, 7},
        PutBack{"GenerationRecordDeleted",
                [](GenerationsTest& t, const auto&) { t.Exec("DELETE FROM protected_generations"); }, -1, -1},
        PutBack{"GenerationRecordGarbled",
                [](GenerationsTest& t, const auto&) {
                    t.Exec("UPDATE protected_generations SET sealed = zeroblob(length(sealed))");
                },
                -1, -1},
        PutBack{"GenerationRecordDeletedAndValuesPutBack",
                [](GenerationsTest& t, const auto& before) {
                    t.PutBackRows(before);
                    t.Exec("DELETE FROM protected_generations");
                },
                -1, -1},
        // Not a put-back: only the coins' current value is damaged, and it falls back one step.
        PutBack{"CurrentValueDamaged",
                [](GenerationsTest& t, const auto&) {
                    t.Exec(
                        "UPDATE protected_prefs SET sealed = zeroblob(60) WHERE key = "
                        "'Sensitive_Sensitive_Int32_coinNum'");
                },
                500, 7}),
    [](const ::testing::TestParamInfo<PutBack>& info) { return info.param.name; });

TEST_F(GenerationsTest, ADeletedKeysRowPutBackIsNotCredited) {
    Save({{PROPS, 3}, {COINS, 10}});
    const auto before = TakeRows();
    {
        ProtectedPrefs prefs(dir);
        prefs.DeleteKey(PROPS);
        ASSERT_TRUE(prefs.Flush());
    }
    PutBackRows(before);
    EXPECT_EQ(Read(PROPS), -1);
    EXPECT_EQ(Read(COINS), 10);
}

// The same values, in the rows a save of the game before generations left (format 1, no record
// of generations): they read as they were, without a warning, and get their record at the next
// flush, from when on the old value kept as the fallback cannot be put back either.
TEST_F(GenerationsTest, ASaveFromBeforeGenerationsReadsAsItWas) {
    Save({{PROPS, 0}});  // makes the key and the database
    const Blob key = ReadFile(KeyFile());
    const auto sealOld = [&key](std::string_view storageKey, int value) {
        static constexpr char CONTEXT[] = "Pourlume protected prefs v1";
        unsigned char subkey[crypto_secretbox_KEYBYTES];
        crypto_generichash_state state;
        crypto_generichash_init(&state, key.data(), key.size(), sizeof subkey);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(CONTEXT), sizeof CONTEXT);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(storageKey.data()),
                                  storageKey.size());
        crypto_generichash_final(&state, subkey, sizeof subkey);
        const auto bits = static_cast<std::uint32_t>(value);
        const unsigned char plain[6] = {1,
                                        1,
                                        static_cast<unsigned char>(bits),
                                        static_cast<unsigned char>(bits >> 8),
                                        static_cast<unsigned char>(bits >> 16),
                                        static_cast<unsigned char>(bits >> 24)};
        Blob sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + sizeof plain);
        randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain, sizeof plain, sealed.data(),
                              subkey);
        return sealed;
    };
    {
        SqlConnection sql(DbFile());
        ASSERT_EQ(sql.Exec("DROP TABLE protected_generations"), SQLITE_DONE);
        ASSERT_EQ(sql.Exec("DELETE FROM protected_prefs"), SQLITE_DONE);
        for (const auto& [storageKey, value] : {std::pair{COINS, 350}, std::pair{LEVEL, 41}}) {
            ASSERT_EQ(sql.Exec("INSERT INTO protected_prefs VALUES (?1, 'int', ?2, ?3)",
                               {std::string(storageKey), sealOld(storageKey, value),
                                sealOld(storageKey, value - 1)}),
                      SQLITE_DONE);
        }
    }
    logged.clear();
    EXPECT_EQ(Read(COINS), 350);
    EXPECT_EQ(Read(LEVEL), 41);
    EXPECT_EQ(CountAtLeast(LogLevel::Warning), 0u);

    // A damaged old value still falls back to the old one it replaced.
    const auto rows = TakeRows();
    Exec(
        "UPDATE protected_prefs SET sealed = zeroblob(40) WHERE key = "
        "'Sensitive_Sensitive_Int32_classicLevel'");
    EXPECT_EQ(Read(LEVEL), 40);
    PutBackRows(rows);

    // The game saves a record whole: once its keys are written with generations, neither the
    // old values nor the new ones can be put back.
    Save({{COINS, 200}, {LEVEL, 41}});
    EXPECT_EQ(Read(COINS), 200);
    EXPECT_EQ(Read(LEVEL), 41);
    Exec("UPDATE protected_prefs SET sealed = previous WHERE previous IS NOT NULL");
    EXPECT_EQ(Read(COINS), -1);
    EXPECT_EQ(Read(LEVEL), -1);
}

// Values the current key cannot open are kept aside, with the key they can be opened with when it
// is known, before the first write replaces them: with that key, the copy gives them back.
TEST_F(GenerationsTest, ValuesThatDoNotOpenAreKeptAsideBeforeTheyAreOverwritten) {
    Save({{COINS, 500}, {LEVEL, 3}});
    const Blob oldKey = ReadFile(KeyFile());
    std::filesystem::remove(KeyFile());
    logged.clear();
    {
        ProtectedPrefs prefs(dir);
        EXPECT_EQ(prefs.KeyOrigin(), InstallKeyFile::Origin::CREATED);
        EXPECT_EQ(prefs.UnbelievedCount(), 2u);
        EXPECT_EQ(prefs.GetInt(COINS, -1), -1);
        EXPECT_TRUE(FilesStartingWith("protected.db.unopened-").empty());
        prefs.SetInt(COINS, 0);
        ASSERT_TRUE(prefs.Flush());
        prefs.SetInt(LEVEL, 0);
        ASSERT_TRUE(prefs.Flush());
    }
    const auto aside = FilesStartingWith("protected.db.unopened-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Lines(LogLevel::Warning, {"2 saved values", DbFile().string(), aside[0].string(),
                                        "the install key they were sealed with was missing"})
                  .size(),
              1u);

    const std::filesystem::path restored = dir / "restored";
    std::filesystem::create_directory(restored);
    std::filesystem::copy_file(aside[0], restored / ProtectedPrefs::FILE_NAME);
    WriteFile(restored / ProtectedPrefs::KEY_FILE_NAME, oldKey);
    ProtectedPrefs copy(restored);
    EXPECT_EQ(copy.GetInt(COINS, -1), 500);
    EXPECT_EQ(copy.GetInt(LEVEL, -1), 3);
}

TEST_F(GenerationsTest, AValueEditedUnderTheKeyInUseIsKeptAsideWithThatKey) {
    Save({{COINS, 500}, {LEVEL, 3}});
    Exec(
        "UPDATE protected_prefs SET sealed = zeroblob(60), previous = NULL WHERE key = "
        "'Sensitive_Sensitive_Int32_coinNum'");
    {
        ProtectedPrefs prefs(dir);
        EXPECT_EQ(prefs.UnbelievedCount(), 1u);
        prefs.SetInt(LEVEL, 4);  // a key whose value is believed: nothing to keep aside
        ASSERT_TRUE(prefs.Flush());
        EXPECT_TRUE(FilesStartingWith("protected.db.unopened-").empty());
        prefs.SetInt(COINS, 0);
        ASSERT_TRUE(prefs.Flush());
    }
    const auto aside = FilesStartingWith("protected.db.unopened-");
    ASSERT_EQ(aside.size(), 2u);  // the copy and its key
    std::filesystem::path keyCopy = aside[0].extension() == ".key" ? aside[0] : aside[1];
    EXPECT_EQ(ReadFile(keyCopy), ReadFile(KeyFile()));
    EXPECT_EQ(Read(COINS), 0);
    EXPECT_EQ(Read(LEVEL), 4);
}

// A key that is there but cannot be read now (here a link, which is never followed) changes
// nothing: the values read as defaults, nothing is written, and the real key brings them back.
TEST_F(GenerationsTest, AnInstallKeyThatCannotBeReadTouchesNothing) {
    Save({{COINS, 500}, {LEVEL, 3}});
    const std::filesystem::path realKey = dir / "key-copy";
    std::filesystem::rename(KeyFile(), realKey);
    std::filesystem::create_symlink(realKey, KeyFile());
    const Blob database = ReadFile(DbFile());
    {
        ProtectedPrefs prefs(dir);
        EXPECT_EQ(prefs.KeyOrigin(), InstallKeyFile::Origin::UNAVAILABLE);
        EXPECT_FALSE(prefs.CanWrite());
        EXPECT_EQ(prefs.GetInt(COINS, -1), -1);
        prefs.SetInt(COINS, 0);
        prefs.SetInt(LEVEL, 0);
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(ReadFile(DbFile()), database);
    EXPECT_TRUE(std::filesystem::is_symlink(KeyFile()));
    EXPECT_TRUE(FilesStartingWith("protected.db.").empty());
    EXPECT_TRUE(FilesStartingWith("protected.key.").empty());

    std::filesystem::remove(KeyFile());
    std::filesystem::rename(realKey, KeyFile());
    EXPECT_EQ(Read(COINS), 500);
    EXPECT_EQ(Read(LEVEL), 3);
}

}  // namespace
