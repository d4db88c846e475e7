// The plain store: what lands in prefs.db as plain SQL sees it, typed reads, batches that only
// another connection can tell apart from committed data, and a failed flush that is retried.
#include "engine/storage/PlainPrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>

#include "tests/support/PrefsTestFolder.h"
#include "tests/support/SqlConnection.h"

namespace {

using PlainPrefsTest = PrefsTestFolder;
using Rows = std::vector<SqlConnection::Row>;

// One flush is checked from two sides: raw SQL shows how each value is stored, and a second store
// on the same folder shows that the typed getters return what was set.
TEST_F(PlainPrefsTest, TableReadsPlainlyWithSqlAndValuesSurviveReopening) {
    // Serves as both key and value. Pasted into a statement's text, it would close the quoted
    // literal and run the DROP; it must come back as ordinary text instead.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    // The explicit length keeps all three bytes; built from the bare literal, the string would end
    // at "a" and the zero byte would go untested.
    const std::string withZero("a\0b", 3);
    {
        PlainPrefs prefs(dir);
        prefs.SetInt("Level_Level_Int32_classicLevel", 41);
        prefs.SetInt("Rate_Rate_Int32_rateShowCountDown", -7);
        prefs.SetInt("max", std::numeric_limits<int>::max());
        prefs.SetFloat("volume", 0.3f);
        prefs.SetFloat("half", 1.5f);
        prefs.SetString("ProgressData_ProgressData_DateTime_firstOpenTime", "2024/01/31 13:05:09");
        prefs.SetString(hostile, hostile);
        prefs.SetString("zero", withZero);
        prefs.SetString("empty", "");
        prefs.SetString("unicode", "Grüße, 水");
        ASSERT_TRUE(prefs.Flush());
    }

    SqlConnection sql(dir / "prefs.db");
    // Rows come in byte order of the keys, so capitals precede lower case. 0.3f widened to a
    // double is about 0.3000000119, yet the row must read 0.3.
    const Rows expected = {
        {"Level_Level_Int32_classicLevel", "int", "41", "integer"},
        {"ProgressData_ProgressData_DateTime_firstOpenTime", "string", "2024/01/31 13:05:09", "text"},
        {"Rate_Rate_Int32_rateShowCountDown", "int", "-7", "integer"},
        {"empty", "string", "", "text"},
        {"half", "float", "1.5", "real"},
        {"max", "int", "2147483647", "integer"},
        {"unicode", "string", "Grüße, 水", "text"},
        {"volume", "float", "0.3", "real"},
        {hostile, "string", hostile, "text"},
        {"zero", "string", "a", "text"},  // the shell stops printing at the zero byte
    };
    // kind is the store's own label, while typeof gives SQLite's storage class. A number saved as
    // text would print the same and be caught only by the last column.
    EXPECT_EQ(sql.Rows("SELECT key, kind, value, typeof(value) FROM prefs ORDER BY key"), expected);

    PlainPrefs reopened(dir);
    EXPECT_EQ(reopened.GetInt("Level_Level_Int32_classicLevel"), 41);
    EXPECT_EQ(reopened.GetInt("Rate_Rate_Int32_rateShowCountDown"), -7);
    EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened.GetFloat("volume"), 0.3f);
    EXPECT_EQ(reopened.GetString("ProgressData_ProgressData_DateTime_firstOpenTime"), "2024/01/31 13:05:09");
    EXPECT_EQ(reopened.GetString(hostile), hostile);
    EXPECT_EQ(reopened.GetString("zero"), withZero);
    EXPECT_EQ(reopened.GetString("unicode"), "Grüße, 水");
    // An empty string is a stored value, not a missing one: the key exists and the caller's
    // default is not used.
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "default"), "");
    EXPECT_EQ(CountAtLeast(LogLevel::Warning), 0u);
}

// The comparison is on bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
TEST_F(PlainPrefsTest, FloatsReadBackBitForBit) {
    const float cases[] = {0.1f,
                           -0.0f,
                           1.0f / 3.0f,
                           16777216.0f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::infinity()};
    {
        PlainPrefs prefs(dir);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            prefs.SetFloat("f" + std::to_string(i), cases[i]);
        }
        // NaN is refused rather than stored: after reopening there is no such key, and exactly one
        // warning names it.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Flush());
    }
    PlainPrefs reopened(dir);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The default 42 is none of the cases, so a value that was not saved cannot pass as one
        // that was.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat("f" + std::to_string(i), 42.0f)),
                  std::bit_cast<std::uint32_t>(cases[i]))
            << "case " << i;
    }
    EXPECT_FALSE(reopened.HasKey("nan"));
    EXPECT_EQ(Lines(LogLevel::Warning, {"NaN", "'nan'"}).size(), 1u);
}

// Rows written by hand (the file is the player's to edit) and reads of the wrong kind.
TEST_F(PlainPrefsTest, ValuesThatDoNotFitReadAsTheDefaultWithAWarning) {
    { PlainPrefs create(dir); }
    {
        SqlConnection sql(dir / "prefs.db");
        // 1099511627776 is 2^40, a valid SQLite integer but far above the int maximum of
        // 2147483647. The other rows pair a kind with a value of another storage class.
        ASSERT_EQ(
            sql.Exec("INSERT INTO prefs VALUES ('intAsText', 'int', 'abc'), ('huge', 'int', 1099511627776), "
                     "('floatAsInt', 'float', 3), ('stringAsBlob', 'string', x'00ff'), "
                     "('nothing', 'int', NULL)"),
            SQLITE_DONE);
    }
    PlainPrefs prefs(dir);
    prefs.SetInt("count", 5);
    prefs.SetString("name", "pour");

    struct Case {
        const char* key;
        int intRead;
        std::string stringRead;
        bool hasKey;
        bool warns;
    };
    // A row whose value does not fit its kind counts as absent even for HasKey. "count" is sound:
    // it reads as 5, and only the string read falls back to "-" and warns. A key with no row gives
    // defaults silently.
    const Case cases[] = {
        {"intAsText", -1, "-", false, true},    {"huge", -1, "-", false, true},
        {"stringAsBlob", -1, "-", false, true}, {"nothing", -1, "-", false, true},
        {"absent", -1, "-", false, false},      {"count", 5, "-", true, true},
        {"name", -1, "pour", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared per case, so that the count below covers just these three calls.
        logged.clear();
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.intRead);
        EXPECT_EQ(prefs.GetString(c.key, "-"), c.stringRead);
        EXPECT_EQ(prefs.HasKey(c.key), c.hasKey);
        // Three calls on a bad row, such as "intAsText", must give one warning together, not one
        // each.
        EXPECT_EQ(Lines(LogLevel::Warning, {std::string("'") + c.key + "'"}).size(), c.warns ? 1u : 0u);
    }
    // An integer under kind float is the one mismatch accepted: 3 converts to 3.0f without loss.
    EXPECT_EQ(prefs.GetFloat("floatAsInt"), 3.0f);
}

TEST_F(PlainPrefsTest, UnflushedBatchIsSeenByTheStoreButNotByAnotherConnection) {
    PlainPrefs prefs(dir);
    prefs.SetInt("a", 1);
    prefs.SetInt("gone", 1);
    ASSERT_TRUE(prefs.Flush());

    SqlConnection other(dir / "prefs.db");
    const std::string query = "SELECT key, value FROM prefs ORDER BY key";
    const Rows before = {{"a", "1"}, {"gone", "1"}};

    // The batch mixes an overwrite, two inserts and a delete, so each kind of pending change is
    // checked before and after the commit.
    prefs.SetInt("a", 2);
    prefs.SetString("b", "new");
    prefs.DeleteKey("gone");
    prefs.SetFloat("c", 0.5f);
    EXPECT_EQ(prefs.GetInt("a"), 2);
    EXPECT_EQ(prefs.GetString("b"), "new");
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A pending delete hides the committed row: the result is the default -1, not the 1 still in
    // the file.
    EXPECT_EQ(prefs.GetInt("gone", -1), -1);
    EXPECT_TRUE(prefs.HasPendingWrites());
    EXPECT_EQ(other.Rows(query), before);

    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.HasPendingWrites());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(other.Rows(query), (Rows{{"a", "2"}, {"b", "new"}, {"c", "0.5"}}));
}

TEST_F(PlainPrefsTest, FlushThatCannotCommitKeepsTheBatchForTheNextFlush) {
    PlainPrefs prefs(dir, 0);
    prefs.SetInt("coins", 10);
    ASSERT_TRUE(prefs.Flush());

    SqlConnection other(dir / "prefs.db");
    // BEGIN IMMEDIATE takes the lock at once, without needing a write first, so the other
    // connection changes no data itself.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_DONE);  // another process holds the write lock
    prefs.SetInt("coins", 20);
    prefs.SetInt("props", 3);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(Lines(LogLevel::Error, {"Plain prefs", "flush failed"}).empty());
    EXPECT_TRUE(prefs.HasPendingWrites());
    EXPECT_EQ(prefs.GetInt("coins"), 20);
    EXPECT_EQ(prefs.GetInt("props"), 3);
    // Frees the lock; without this the second flush would fail like the first.
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_DONE);
    // Nothing of the failed batch landed: coins is still 10 and props has no row.
    EXPECT_EQ(other.Rows("SELECT key, value FROM prefs ORDER BY key"), (Rows{{"coins", "10"}}));

    // No setter runs in between, so 20 and 3 can only come from the batch the failed flush kept.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(other.Rows("SELECT key, value FROM prefs ORDER BY key"),
              (Rows{{"coins", "20"}, {"props", "3"}}));
}

// Another program holding the file must not make the store take it for damaged; and what this
// store would write was made without the saved values, so it never overwrites them in its life.
TEST_F(PlainPrefsTest, DatabaseLockedAtOpenIsLeftAloneAndNeverOverwritten) {
    {
        PlainPrefs prefs(dir);
        prefs.SetInt("coins", 10);
        ASSERT_TRUE(prefs.Flush());
    }
    // Held by pointer so that the connection, and its lock with it, can be dropped in the middle
    // of the test.
    auto other = std::make_unique<SqlConnection>(dir / "prefs.db");
    // Must precede the transaction: in normal locking mode the COMMIT would release the lock and
    // the store would open undisturbed.
    ASSERT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_DONE);
    ASSERT_EQ(other->Exec("BEGIN EXCLUSIVE"), SQLITE_DONE);
    ASSERT_EQ(other->Exec("COMMIT"), SQLITE_DONE);  // exclusive mode keeps the lock after the commit

    PlainPrefs prefs(dir, 0);
    EXPECT_FALSE(Lines(LogLevel::Error, {"Plain prefs"}).empty());
    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt").empty());
    // The saved 10 is out of reach, so the default is returned.
    EXPECT_EQ(prefs.GetInt("coins", -1), -1);
    prefs.SetInt("props", 2);
    EXPECT_FALSE(prefs.Flush());

    // From here the file is free again, so the next failed flush is due to how the store opened,
    // not to a lock.
    other.reset();
    logged.clear();
    // The harmful case: a 0 set without knowledge of the saved 10 would wipe it out if it were
    // committed.
    prefs.SetInt("coins", 0);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(Lines(LogLevel::Error, {"Plain prefs", "could not be read when the store opened"}).size(), 1u);
    // The store still serves its own values from memory though it will not write them.
    EXPECT_EQ(prefs.GetInt("props"), 2);
    EXPECT_TRUE(FilesStartingWith("prefs.db.corrupt").empty());

    // The next store reads the saved values as they were.
    PlainPrefs next(dir);
    // 10 rather than 0, and no props, shows that neither refused flush reached the file.
    EXPECT_EQ(next.GetInt("coins", -1), 10);
    EXPECT_EQ(next.GetInt("props", -1), -1);
}

// There is no Flush call: leaving the scope destroys the store, and that alone must commit the 7.
TEST_F(PlainPrefsTest, ClosingCommitsWhatIsPending) {
    {
        PlainPrefs prefs(dir);
        prefs.SetInt("coins", 7);
    }
    EXPECT_EQ(PlainPrefs(dir).GetInt("coins"), 7);
}

}  // namespace
