// The protected store: sealed values that round-trip, tampered values that are not credited, and
// the install key file's life (owner-only, reused, replaced when lost or damaged, never deleted).
#include "engine/storage/ProtectedPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "tests/support/PrefsTestFolder.h"
#include "tests/support/SqlConnection.h"

namespace {

using Blob = SqlConnection::Blob;
using Rows = std::vector<SqlConnection::Row>;

constexpr const char* COINS = "Sensitive_Sensitive_Int32_coinNum";
constexpr const char* PROPS = "Sensitive_Sensitive_Int32_propAddNum";

// Fixture that looks at the store from two sides: through ProtectedPrefs, and through separate SQL
// connections that read or edit the raw rows. The helpers are public because the tamper functions
// below are free functions.
class ProtectedPrefsTest : public PrefsTestFolder {
public:
    std::filesystem::path DbFile() const { return dir / "protected.db"; }
    std::filesystem::path KeyFile() const { return dir / "protected.key"; }

    // One flush per value, so that each write replaces the one before it on disk.
    void WriteInSteps(std::string_view key, std::initializer_list<int> values) {
        // One store serves all the values and closes on return. Writing {1, 2} leaves 2 in the
        // sealed column and 1 in previous. A failed ASSERT in here returns from this helper, not
        // from the test that called it.
        ProtectedPrefs prefs(dir);
        for (int value : values) {
            prefs.SetInt(key, value);
            ASSERT_TRUE(prefs.Flush());
        }
    }

    // The column name is joined into the text because SQL cannot bind identifiers; the key is
    // bound. Each call opens its own connection, so it sees committed data and not a store's
    // pending values.
    Blob Column(const char* column, std::string_view key) {
        SqlConnection sql(DbFile());
        return sql.ReadBlob(std::string("SELECT ") + column + " FROM protected_prefs WHERE key = ?1",
                            {std::string(key)});
    }

    // The type held by the parameter decides what is stored, a blob or text. An UPDATE that
    // matches no row also ends in SQLITE_DONE, so a mistyped key would go unnoticed here.
    void SetColumn(const char* column, std::string_view key, const SqlConnection::Param& value) {
        SqlConnection sql(DbFile());
        ASSERT_EQ(sql.Exec(std::string("UPDATE protected_prefs SET ") + column + " = ?1 WHERE key = ?2",
                           {value, std::string(key)}),
                  SQLITE_DONE);
    }

    // A file that cannot be opened gives an empty Blob, not an error.
    static Blob ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Blob(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ProtectedPrefsTest, SealedValuesRoundTripAndShowNothingInTheClear) {
    {
        ProtectedPrefs prefs(dir);
        prefs.SetInt(COINS, 123456);
        prefs.SetInt("Sensitive_Sensitive_Int32_classicLevel", -1);
        prefs.SetFloat("ratio", 0.25f);
        prefs.SetBool("flag", true);
        prefs.SetString("note", "plain words here");
        ASSERT_TRUE(prefs.Flush());
    }
    ProtectedPrefs prefs(dir);
    EXPECT_EQ(prefs.GetInt(COINS), 123456);
    // The default 5 differs from the stored -1, so a value that failed to open would show.
    EXPECT_EQ(prefs.GetInt("Sensitive_Sensitive_Int32_classicLevel", 5), -1);
    EXPECT_EQ(prefs.GetFloat("ratio"), 0.25f);
    EXPECT_TRUE(prefs.GetBool("flag"));
    EXPECT_EQ(prefs.GetString("note"), "plain words here");
    EXPECT_EQ(prefs.GetInt("absent", 9), 9);
    EXPECT_FALSE(prefs.HasKey("absent"));

    SqlConnection sql(DbFile());
    // Key names and kinds stay readable in the table; the value is a blob. Each key was written
    // once, so previous is still NULL. The order is bytewise, with capitals before small letters.
    EXPECT_EQ(
        sql.Rows("SELECT key, kind, typeof(sealed), previous IS NULL FROM protected_prefs ORDER BY key"),
        (Rows{{"Sensitive_Sensitive_Int32_classicLevel", "int", "blob", "1"},
              {COINS, "int", "blob", "1"},
              {"flag", "bool", "blob", "1"},
              {"note", "string", "blob", "1"},
              {"ratio", "float", "blob", "1"}}));
    const Blob note = Column("sealed", "note");
    const std::string clear = "plain words";
    EXPECT_EQ(std::search(note.begin(), note.end(), clear.begin(), clear.end()), note.end());
    EXPECT_EQ(CountAtLeast(LogLevel::Warning), 0u);
}

// Both writes store 5, so the blobs can differ only through the sealing. The replaced blob moves
// to previous byte for byte, and writing an equal value still counts as a write.
TEST_F(ProtectedPrefsTest, EveryWriteUsesAFreshNonceAndKeepsTheValueItReplaced) {
    WriteInSteps(COINS, {5});
    const Blob first = Column("sealed", COINS);
    WriteInSteps(COINS, {5});
    const Blob second = Column("sealed", COINS);
    EXPECT_NE(first, second);
    EXPECT_EQ(Column("previous", COINS), first);
}

// Each case damages the stored row of PROPS after the writes 1 then 2 (COINS holds 9999); the
// value must never be credited, only the last value that opened (1) or the default (-1).
struct TamperCase {
    const char* name;
    void (*tamper)(ProtectedPrefsTest&);
    // 1 when the previous value still opens, or -1, the default the test passes, when neither
    // does.
    int expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TamperCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const TamperCase& c, std::ostream* out) {
    *out << c.name;
}

class ProtectedPrefsTamperTest : public ProtectedPrefsTest,
                                 public ::testing::WithParamInterface<TamperCase> {};

// The row of PROPS starts with 2 sealed and 1 as previous. After the damage the 2 must never be
// read, the untouched COINS must still read 9999, and HasKey() must agree with GetInt(): a key
// with nothing left that opens counts as absent.
TEST_P(ProtectedPrefsTamperTest, TamperedValueIsNotCredited) {
    WriteInSteps(PROPS, {1, 2});
    WriteInSteps(COINS, {9999});
    GetParam().tamper(*this);
    const Blob installKey = ReadFile(KeyFile());

    logged.clear();
    ProtectedPrefs prefs(dir);
    EXPECT_EQ(prefs.GetInt(PROPS, -1), GetParam().expected);
    EXPECT_EQ(prefs.HasKey(PROPS), GetParam().expected != -1);
    EXPECT_EQ(prefs.GetInt(COINS), 9999);
    const std::vector<std::string> warnings = Lines(LogLevel::Warning);
    // Two calls touch the damaged key, GetInt() and HasKey(), yet one warning is allowed. It must
    // name the key but show neither the neighbour's value nor the bytes of the install key.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(PROPS), std::string::npos);
    EXPECT_EQ(warnings[0].find("9999"), std::string::npos);
    EXPECT_EQ(warnings[0].find(std::string(installKey.begin(), installKey.end())), std::string::npos);
}

// The length stays the same, so a length check alone could not reject this blob.
void FlipLastBit(ProtectedPrefsTest& t) {
    Blob sealed = t.Column("sealed", PROPS);
    sealed.back() ^= 0x01;
    t.SetColumn("sealed", PROPS, sealed);
}

void EditNonce(ProtectedPrefsTest& t) {
    Blob sealed = t.Column("sealed", PROPS);
    sealed.front() ^= 0x80;
    t.SetColumn("sealed", PROPS, sealed);
}

// The copied blob is genuine and opens under COINS. It must not open under PROPS, or the 9999
// would be credited there.
void CopyFromOtherKey(ProtectedPrefsTest& t) {
    t.SetColumn("sealed", PROPS, t.Column("sealed", COINS));
}

// With previous replaced as well there is no earlier value to fall back to, so the default is
// read.
void CopyBothFromOtherKey(ProtectedPrefsTest& t) {
    t.SetColumn("sealed", PROPS, t.Column("sealed", COINS));
    t.SetColumn("previous", PROPS, t.Column("sealed", COINS));
}

void Truncate(ProtectedPrefsTest& t) {
    Blob sealed = t.Column("sealed", PROPS);
    sealed.resize(sealed.size() - 1);
    t.SetColumn("sealed", PROPS, sealed);
}

// Stores text where a blob belongs, so the column's type is wrong as well as its content.
void ReplaceByText(ProtectedPrefsTest& t) {
    t.SetColumn("sealed", PROPS, std::string("9999"));
}

// Blob(64, 7) is 64 bytes that each hold 7, not the two bytes 64 and 7.
void DamageBoth(ProtectedPrefsTest& t) {
    t.SetColumn("sealed", PROPS, Blob(64, 7));
    t.SetColumn("previous", PROPS, Blob(64, 7));
}

// Cases that touch the sealed column alone expect the fallback 1; the two that also replace
// previous expect -1. The names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProtectedPrefsTamperTest,
                         ::testing::Values(TamperCase{"FlippedBit", FlipLastBit, 1},
                                           TamperCase{"EditedNonce", EditNonce, 1},
                                           TamperCase{"CopiedFromOtherKey", CopyFromOtherKey, 1},
                                           TamperCase{"BothCopiedFromOtherKey", CopyBothFromOtherKey, -1},
                                           TamperCase{"Truncated", Truncate, 1},
                                           TamperCase{"ReplacedByText", ReplaceByText, 1},
                                           TamperCase{"BothDamaged", DamageBoth, -1}),
                         [](const ::testing::TestParamInfo<TamperCase>& info) { return info.param.name; });

// After 1 and 2, the 2 is damaged, so writing 3 must leave 1 in previous instead of moving the
// damaged blob there. When the 3 is damaged too, the read falls back to 1; had the damaged blob
// been moved, it would give -1.
TEST_F(ProtectedPrefsTest, OverwritingAValueThatDoesNotOpenKeepsTheLastOneThatDid) {
    WriteInSteps(PROPS, {1, 2});
    SetColumn("sealed", PROPS, Blob(64, 7));
    WriteInSteps(PROPS, {3});
    SetColumn("sealed", PROPS, Blob(64, 7));
    EXPECT_EQ(ProtectedPrefs(dir).GetInt(PROPS, -1), 1);
}

TEST_F(ProtectedPrefsTest, TheKindIsSealedWithTheValue) {
    WriteInSteps(COINS, {40});
    // Only the readable column changes. Reads go by the kind sealed with the value, so the int
    // still reads as 40 and a string read is refused.
    SetColumn("kind", COINS, std::string("string"));
    ProtectedPrefs prefs(dir);
    EXPECT_EQ(prefs.GetInt(COINS), 40);
    EXPECT_EQ(prefs.GetString(COINS, "-"), "-");
    EXPECT_EQ(prefs.GetBool(COINS, true), true);
    EXPECT_EQ(Lines(LogLevel::Warning, {COINS, "not a string"}).size(), 1u);
}

TEST_F(ProtectedPrefsTest, UnflushedBatchIsSeenByTheStoreButNotByAnotherConnection) {
    ProtectedPrefs prefs(dir);
    prefs.SetInt(COINS, 100);
    // This flush comes first so that the second connection finds a database with the table and one
    // committed row.
    ASSERT_TRUE(prefs.Flush());
    SqlConnection other(DbFile());
    const std::string query = "SELECT key FROM protected_prefs ORDER BY key";
    const Blob committed = Column("sealed", COINS);

    prefs.SetInt(COINS, 50);
    prefs.SetInt(PROPS, 2);
    // A pending delete of a key that was never stored must not disturb the rest of the batch.
    prefs.DeleteKey("never");
    EXPECT_EQ(prefs.GetInt(COINS), 50);
    EXPECT_EQ(prefs.GetInt(PROPS), 2);
    // The store already answers 50 and 2 from its pending values, while the file still holds the
    // single row with the old blob.
    EXPECT_EQ(other.Rows(query), (Rows{{COINS}}));
    EXPECT_EQ(Column("sealed", COINS), committed);

    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(other.Rows(query), (Rows{{COINS}, {PROPS}}));
    EXPECT_NE(Column("sealed", COINS), committed);

    // A delete works the same way: the store denies the key at once, and the row goes at the next
    // flush.
    prefs.DeleteKey(COINS);
    EXPECT_FALSE(prefs.HasKey(COINS));
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(other.Rows(query), (Rows{{PROPS}}));
}

TEST_F(ProtectedPrefsTest, InstallKeyIsMadeOnceOwnerOnlyAndReused) {
    WriteInSteps(COINS, {77});
    struct stat info {};
    ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    const Blob key = ReadFile(KeyFile());

    EXPECT_EQ(ProtectedPrefs(dir).GetInt(COINS), 77);
    EXPECT_EQ(ReadFile(KeyFile()), key);
    // The trailing dot keeps the key file itself out of the match, so this finds any leftover
    // beside it.
    EXPECT_TRUE(FilesStartingWith("protected.key.").empty());
    // The log has not been cleared since the start, so one line covers both openings: the second
    // one reused the key.
    EXPECT_EQ(Lines(LogLevel::Info, {"created a new install key"}).size(), 1u);

    // Someone widened the mode: the key still works and is narrowed again.
    ASSERT_EQ(chmod(KeyFile().c_str(), 0644), 0);
    EXPECT_EQ(ProtectedPrefs(dir).GetInt(COINS), 77);
    ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Lines(LogLevel::Warning, {"readable by others"}).size(), 1u);
}

TEST_F(ProtectedPrefsTest, LostInstallKeyMeansDefaultsUntilWrittenAgain) {
    WriteInSteps(COINS, {500});
    WriteInSteps(PROPS, {3});
    std::filesystem::remove(KeyFile());
    logged.clear();
    {
        ProtectedPrefs prefs(dir);
        // Logged on opening, before any read, and it counts both stored values, one per key.
        EXPECT_EQ(Lines(LogLevel::Error, {"install key was replaced", "2 saved values"}).size(), 1u);
        EXPECT_EQ(prefs.GetInt(COINS), 0);
        EXPECT_EQ(Lines(LogLevel::Warning, {COINS}).size(), 1u);
        prefs.SetInt(COINS, 10);
        ASSERT_TRUE(prefs.Flush());
    }
    ProtectedPrefs prefs(dir);
    EXPECT_EQ(prefs.GetInt(COINS), 10);
    // PROPS was not written again, so its row is still sealed with the lost key and reads as 0.
    EXPECT_EQ(prefs.GetInt(PROPS), 0);
}

TEST_F(ProtectedPrefsTest, DamagedInstallKeyIsKeptAsideAndReplaced) {
    WriteInSteps(COINS, {500});
    // Five bytes instead of the 32 of a whole key.
    const Blob damaged = {1, 2, 3, 4, 5};
    {
        std::ofstream out(KeyFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(damaged.data()),
                  static_cast<std::streamsize>(damaged.size()));
    }
    logged.clear();
    ProtectedPrefs prefs(dir);
    // The 500 was sealed with the key that was overwritten, so the replacement cannot open it.
    EXPECT_EQ(prefs.GetInt(COINS, -1), -1);

    const std::vector<std::filesystem::path> aside = FilesStartingWith("protected.key.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
    EXPECT_EQ(ReadFile(KeyFile()).size(), 32u);
    EXPECT_EQ(Lines(LogLevel::Error, {"damaged install key was kept as"}).size(), 1u);
    prefs.SetInt(COINS, 1);
    EXPECT_TRUE(prefs.Flush());
}

TEST_F(ProtectedPrefsTest, NaNIsRefusedAndTheOldValueStays) {
    ProtectedPrefs prefs(dir);
    prefs.SetFloat("ratio", 0.5f);
    // The refused write must leave the pending 0.5 in place, neither replacing nor removing it.
    prefs.SetFloat("ratio", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.GetFloat("ratio"), 0.5f);
    EXPECT_EQ(Lines(LogLevel::Warning, {"NaN", "'ratio'"}).size(), 1u);
}

}  // namespace
