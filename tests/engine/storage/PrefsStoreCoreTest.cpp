// What both stores get from their shared core, run against each: one warning per key and store
// whatever the reads, for pending and for stored values alike, and the flush at close.
#include "engine/storage/PrefsStoreCore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/storage/PlainPrefs.h"
#include "engine/storage/ProtectedPrefs.h"
#include "tests/support/PrefsTestFolder.h"

namespace {

// Typed fixture: the tests below are compiled once per store type. StoreName() is declared here
// without a general body, so a type added to Stores without its own specialization fails at link
// time instead of running with a wrong log prefix.
template <class Store>
class PrefsStoreCoreTest : public PrefsTestFolder {
public:
    static std::string StoreName();
};
template <>
std::string PrefsStoreCoreTest<PlainPrefs>::StoreName() {
    return "Plain prefs";
}
template <>
std::string PrefsStoreCoreTest<ProtectedPrefs>::StoreName() {
    return "Protected prefs";
}

using Stores = ::testing::Types<PlainPrefs, ProtectedPrefs>;
TYPED_TEST_SUITE(PrefsStoreCoreTest, Stores);

enum class As { INT, FLOAT, STRING };

// In order: each read, what it gives, and the warning it adds (after "<store>: "), if any.
struct KindRead {
    // The results are texts, compared with what ReadAs() prints, so one table can hold int, float
    // and string reads. A null warning means that the read must log none.
    const char* key;
    As as;
    const char* result;
    const char* warning;
};
// The order matters. The first wrong-kind read of a key takes its single warning, so 'count' read
// as a float after the string read is silent, and so is 'ratio' read as a string after the int
// read. An absent key is no mismatch and gives the default silently.
const KindRead KIND_READS[] = {
    {"count", As::STRING, "-", "key 'count' holds a int, not a string; reading the default"},
    {"count", As::FLOAT, "-1", nullptr},  // the key has had its warning
    {"count", As::INT, "7", nullptr},
    {"name", As::INT, "-1", "key 'name' holds a string, not an int; reading the default"},
    {"name", As::STRING, "pour", nullptr},
    {"ratio", As::INT, "-1", "key 'ratio' holds a float, not an int; reading the default"},
    {"ratio", As::STRING, "-", nullptr},
    {"ratio", As::FLOAT, "0.5", nullptr},
    {"absent", As::INT, "-1", nullptr},
};

// The defaults -1, -1.0f and "-" differ from the stored 7, 0.5 and "pour", so a printed default
// cannot pass for a stored value.
template <class Store>
std::string ReadAs(const Store& store, const KindRead& read) {
    std::ostringstream text;
    switch (read.as) {
        case As::INT:
            text << store.GetInt(read.key, -1);
            break;
        case As::FLOAT:
            text << store.GetFloat(read.key, -1.0f);
            break;
        case As::STRING:
            text << store.GetString(read.key, "-");
            break;
    }
    return text.str();
}

TYPED_TEST(PrefsStoreCoreTest, ReadsOfTheWrongKindWarnOncePerKeyAndStore) {
    TypeParam pending(this->dir);
    pending.SetInt("count", 7);
    pending.SetString("name", "pour");
    pending.SetFloat("ratio", 0.5f);
    // Each call needs a store object that has not warned yet, because the expected warnings
    // include the first one for each key.
    auto runReads = [&](const TypeParam& store) {
        for (const KindRead& read : KIND_READS) {
            SCOPED_TRACE(std::string(read.key) + " read as " + std::to_string(static_cast<int>(read.as)));
            // Cleared before each read, so the lines collected below belong to this read alone.
            this->logged.clear();
            EXPECT_EQ(ReadAs(store, read), read.result);
            const std::vector<std::string> warnings = this->Lines(LogLevel::Warning);
            if (read.warning == nullptr) {
                // The streamed message is evaluated only when the check fails, so front() is not
                // called on an empty vector.
                EXPECT_TRUE(warnings.empty()) << warnings.front();
            } else {
                EXPECT_EQ(warnings, std::vector<std::string>{this->StoreName() + ": " + read.warning});
            }
        }
        EXPECT_TRUE(store.HasKey("count"));
        // The log was last cleared before the 'absent' read, so this covers that read and
        // HasKey().
        EXPECT_EQ(this->CountAtLeast(LogLevel::Warning), 0u);
    };
    {
        SCOPED_TRACE("pending");
        runReads(pending);
    }
    ASSERT_TRUE(pending.Flush());
    {
        SCOPED_TRACE("stored, after reopening");
        // A new store object over the same file warns again: what has been warned about is
        // remembered per object, not on disk.
        runReads(TypeParam(this->dir));
    }
}

TYPED_TEST(PrefsStoreCoreTest, ClosingCommitsWhatIsPending) {
    {
        TypeParam store(this->dir);
        store.SetInt("coins", 7);
        store.SetString("name", "pour");
        // Deleting a key that was never written must neither spoil the commit at close nor log a
        // warning.
        store.DeleteKey("never");
    }
    TypeParam reopened(this->dir);
    EXPECT_EQ(reopened.GetInt("coins"), 7);
    EXPECT_EQ(reopened.GetString("name"), "pour");
    EXPECT_EQ(this->CountAtLeast(LogLevel::Warning), 0u);
}

TYPED_TEST(PrefsStoreCoreTest, ClosingWithoutAFileToWriteToLogsTheLostValues) {
    const std::filesystem::path notAFolder = this->dir / "occupied";
    // A regular file stands where the store expects its folder, so no database can be made inside
    // it.
    std::ofstream(notAFolder) << "x";
    {
        TypeParam store(notAFolder);
        store.SetInt("coins", 7);
        store.SetInt("props", 2);
        // Drops what opening logged; the error checked below must come from the close at the end
        // of this block.
        this->logged.clear();
    }
    EXPECT_EQ(
        this->Lines(LogLevel::Error, {this->StoreName() + ": 2 unsaved values are lost at close"}).size(),
        1u);
}

// A watcher of the stores (the unattended player's "committed" report) takes a change of the
// count for values on disk: a flush with nothing to write, or one that failed, must not move it.
TYPED_TEST(PrefsStoreCoreTest, TheCommitCountMovesOnlyWhenATransactionLands) {
    TypeParam store(this->dir);
    EXPECT_EQ(store.CommitCount(), 0u);
    // With nothing pending, Flush() reports success but the count stays 0; the write of 'coins'
    // then moves it to 1.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.CommitCount(), 0u);
    store.SetInt("coins", 7);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.CommitCount(), 1u);
    EXPECT_FALSE(store.HasPendingWrites());

    const std::filesystem::path notAFolder = this->dir / "occupied";
    std::ofstream(notAFolder) << "x";
    {
        TypeParam unwritable(notAFolder);
        unwritable.SetInt("coins", 7);
        // A failed flush keeps its value pending and the count at 0.
        EXPECT_FALSE(unwritable.Flush());
        EXPECT_EQ(unwritable.CommitCount(), 0u);
        EXPECT_TRUE(unwritable.HasPendingWrites());
    }
    // The unwritable store logged its lost value when the block ended; that error is expected
    // here.
    this->logged.clear();
}

}  // namespace
