// What the next start makes of a save folder that was damaged or edited: a table of folders,
// each with what the start shows (levels, coins, a plain-store value), what it keeps aside and the
// warning that names the file; then the attacks on the migration of older saves, a store that
// another program holds, an install key that cannot be read now, and a read-only folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "tests/game/GameDataFixture.h"
#include "tests/support/SqlConnection.h"

namespace {

using Bytes = std::vector<char>;

constexpr int LEVEL = 4;
constexpr int COINS = 300;

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SaveDamageTest : public GameDataTest {
public:
    std::filesystem::path Dir() const { return dir.Path(); }
    std::filesystem::path Protected() const { return Dir() / ProtectedPrefs::FILE_NAME; }
    std::filesystem::path Key() const { return Dir() / ProtectedPrefs::KEY_FILE_NAME; }
    std::filesystem::path PlainFile() const { return Dir() / PlainPrefs::FILE_NAME; }

    // A player at classic level 4 with 300 coins (500, then 200 spent) who finished the guide.
    void MakeProgress() {
        DataMgr* data = StartRun();
        data->SetIsClassicGuideFinished(true);
        data->SetClassicLevel(LEVEL);
        data->SetCoinNum(500);
        data->SetCoinNum(COINS);
        CloseAll();
    }

    void CloseAll() {
        scene.reset();
        PlainPrefsMgr::Close();
        ProtectedPrefsMgr::Close();
    }

    // The older plain values that a start would migrate, edited to be worth a fortune.
    void EditLegacyValues() {
        PutPlain("Store_Store_Int32_coinNum", "int", "999999");
        PutPlain("Level_Level_Int32_classicLevel", "int", "499");
        PutPlain("Level_Level_Int32_maxLevel", "int", "499");
    }

    void RemoveWithCompanions(const std::filesystem::path& file) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(std::filesystem::path(file) += suffix);
        }
    }

    void ExecProtected(const std::string& sql) {
        SqlConnection connection(Protected());
        ASSERT_EQ(connection.Exec(sql), SQLITE_DONE) << sql;
    }

    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Warnings and errors of the last start holding every part.
    std::size_t Warned(std::initializer_list<std::string> parts) const {
        std::size_t count = 0;
        for (const std::string& line : warnings) {
            bool all = true;
            for (const std::string& part : parts) {
                all = all && line.find(part) != std::string::npos;
            }
            count += all ? 1 : 0;
        }
        return count;
    }
};

struct DamageCase {
    const char* name;
    void (*damage)(SaveDamageTest& t);
    int level;
    int coins;
    bool guideFinished;
    // A file the start keeps aside, by the start of its name; null when nothing is.
    const char* keptAside;
    // A warning of the start holds both (the second may be null).
    const char* warned;
    const char* alsoWarned;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveDamageTableTest : public SaveDamageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveDamageTableTest, NextStartShowsWhatIsLeftKeepsTheRestAsideAndSaysSo) {
    const DamageCase& c = GetParam();
    MakeProgress();
    c.damage(*this);
    warnings.clear();

    DataMgr* data = StartRun();
    EXPECT_EQ(data->ClassicLevel(), c.level);
    EXPECT_EQ(data->CoinNum(), c.coins);
    EXPECT_EQ(data->IsClassicGuideFinished(), c.guideFinished);
    EXPECT_EQ(data->SensitiveVersion(), DataMgr::SENSITIVE_DATE_VERSION);
    if (c.keptAside != nullptr) {
        EXPECT_FALSE(FilesStartingWith(c.keptAside).empty()) << "nothing kept as " << c.keptAside;
    } else {
        EXPECT_TRUE(FilesStartingWith("protected.db.").empty());
        EXPECT_TRUE(FilesStartingWith("prefs.db.").empty());
    }
    if (c.warned != nullptr) {
        EXPECT_GE(Warned({c.warned, c.alsoWarned != nullptr ? c.alsoWarned : ""}), 1u)
            << ::testing::PrintToString(warnings);
    } else {
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    }
    // Nothing was credited, and the run goes on saving: the next start shows the same.
    data->SetCoinNum(data->CoinNum() + 1);
    data = StartRun();
    EXPECT_EQ(data->ClassicLevel(), c.level);
    EXPECT_EQ(data->CoinNum(), c.coins + 1);
}

const DamageCase DAMAGE_CASES[] = {
    {"LegacyValuesEdited", [](SaveDamageTest& t) { t.EditLegacyValues(); }, LEVEL, COINS, true, nullptr,
     nullptr, nullptr},
    {"ProtectedDeleted",
     [](SaveDamageTest& t) {
         t.RemoveWithCompanions(t.Protected());
         t.EditLegacyValues();
     },
     1, 0, true, nullptr, "protected.db", "missing"},
    {"ProtectedEmptied",
     [](SaveDamageTest& t) {
         t.RemoveWithCompanions(t.Protected());
         WriteBytes(t.Protected(), {});
         t.EditLegacyValues();
     },
     1, 0, true, "protected.db.corrupt-", "protected.db.corrupt-", "empty"},
    {"ProtectedGarbage",
     [](SaveDamageTest& t) {
         std::mt19937 random(5);
         Bytes garbage(8192);
         for (char& byte : garbage) {
             byte = static_cast<char>(random());
         }
         t.RemoveWithCompanions(t.Protected());
         WriteBytes(t.Protected(), garbage);
     },
     1, 0, true, "protected.db.corrupt-", "protected.db.corrupt-", "damaged"},
    {"ProtectedCutShort",
     [](SaveDamageTest& t) {
         Bytes bytes = ReadBytes(t.Protected());
         bytes.resize(bytes.size() / 2 + 100);
         WriteBytes(t.Protected(), bytes);
     },
     1, 0, true, "protected.db.corrupt-", "protected.db.corrupt-", "damaged"},
    {"ProtectedWrongColumns",
     [](SaveDamageTest& t) {
         t.ExecProtected("DROP TABLE protected_prefs");
         t.ExecProtected("CREATE TABLE protected_prefs (name TEXT, amount INTEGER)");
     },
     1, 0, true, "protected.db.corrupt-", "protected.db.corrupt-", "damaged"},
    {"VersionRowGarbled",
     [](SaveDamageTest& t) {
         t.ExecProtected(
             "UPDATE protected_prefs SET sealed = zeroblob(60), previous = zeroblob(60) "
             "WHERE key = 'Sensitive_Sensitive_Int32_version'");
         t.EditLegacyValues();
     },
     LEVEL, COINS, true, "protected.db.unopened-", "Sensitive_Sensitive_Int32_version", nullptr},
    {"ValuesPutBack",
     [](SaveDamageTest& t) {
         t.ExecProtected("UPDATE protected_prefs SET sealed = previous WHERE previous IS NOT NULL");
     },
     1, 0, true, "protected.db.unopened-", "protected.db", "read as new"},
    {"KeyDeleted",
     [](SaveDamageTest& t) {
         std::filesystem::remove(t.Key());
         t.EditLegacyValues();
     },
     1, 0, true, "protected.db.unopened-", "protected.db.unopened-", "install key"},
    {"KeyCut",
     [](SaveDamageTest& t) {
         WriteBytes(t.Key(), {1, 2, 3, 4, 5});
         t.EditLegacyValues();
     },
     1, 0, true, "protected.key.corrupt-", "protected.key.corrupt-", nullptr},
    {"PlainDeleted", [](SaveDamageTest& t) { t.RemoveWithCompanions(t.PlainFile()); }, LEVEL, COINS, false,
     nullptr, "prefs.db", "missing"},
    {"PlainEmptied",
     [](SaveDamageTest& t) {
         t.RemoveWithCompanions(t.PlainFile());
         WriteBytes(t.PlainFile(), {});
     },
     LEVEL, COINS, false, "prefs.db.corrupt-", "prefs.db.corrupt-", nullptr},
    {"PlainGarbage", [](SaveDamageTest& t) { WriteBytes(t.PlainFile(), Bytes(8192, 'x')); }, LEVEL, COINS,
     false, "prefs.db.corrupt-", "prefs.db.corrupt-", nullptr},
    {"EverythingDeleted",
     [](SaveDamageTest& t) {
         t.RemoveWithCompanions(t.PlainFile());
         t.RemoveWithCompanions(t.Protected());
     },
     1, 0, false, nullptr, "protected.db", "missing"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveDamageTableTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// An older save (coins and levels in the plain records, no protected store yet) moves into the
// protected record once; afterwards no deletion or damage of the protected store, whatever the
// plain values say, makes a start migrate again.
TEST_F(SaveDamageTest, OlderValuesMigrateOnceAndNeverAgainForThatInstall) {
    CreateEmptyStores();
    PutPlain("Store_Store_Int32_coinNum", "int", "350");
    PutPlain("Level_Level_Int32_classicLevel", "int", "41");
    DataMgr* data = StartRun();
    EXPECT_EQ(data->CoinNum(), 350);
    EXPECT_EQ(data->ClassicLevel(), 42);
    EXPECT_EQ(PlainRow("Sensitive_Sensitive_Int32_version"), (SqlFile::Row{"int", "1"}));
    data->SetCoinNum(20);
    CloseAll();

    const struct {
        const char* name;
        void (*attack)(SaveDamageTest& t);
    } attacks[] = {
        {"protected.db deleted", [](SaveDamageTest& t) { t.RemoveWithCompanions(t.Protected()); }},
        {"protected.key deleted", [](SaveDamageTest& t) { std::filesystem::remove(t.Key()); }},
        {"both deleted",
         [](SaveDamageTest& t) {
             t.RemoveWithCompanions(t.Protected());
             std::filesystem::remove(t.Key());
         }},
        {"every protected row deleted",
         [](SaveDamageTest& t) { t.ExecProtected("DELETE FROM protected_prefs"); }},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.name);
        attack.attack(*this);
        EditLegacyValues();
        data = StartRun();
        EXPECT_LE(data->CoinNum(), 20);
        EXPECT_LE(data->ClassicLevel(), 42);
        EXPECT_EQ(Count(Model_Message::Data::ON_COIN_NUM_CHANGED), 0);
        CloseAll();
    }
}

// A save of this game from before the migration was recorded in the plain store: it gets the
// record at its first start, so that deleting the protected store later cannot bring the older
// values back either; its protected values are written anew with write generations.
TEST_F(SaveDamageTest, ASaveMigratedBeforeTheRecordGetsItAtItsFirstStart) {
    MakeProgress();
    {
        SqlFile plain = Plain();
        plain.Exec("DELETE FROM prefs WHERE key = 'Sensitive_Sensitive_Int32_version'");
    }
    DataMgr* data = StartRun();
    EXPECT_EQ(data->CoinNum(), COINS);
    EXPECT_EQ(PlainRow("Sensitive_Sensitive_Int32_version"), (SqlFile::Row{"int", "1"}));
    CloseAll();
    RemoveWithCompanions(Protected());
    EditLegacyValues();
    data = StartRun();
    EXPECT_EQ(data->CoinNum(), 0);
    EXPECT_EQ(data->ClassicLevel(), 1);
}

// Another program holds the protected store for the whole start: the start shows new-player
// values and says why, writes nothing, and the next start has everything back.
TEST_F(SaveDamageTest, AStoreHeldByAnotherProgramIsReadAgainNextTimeAndNeverOverwritten) {
    MakeProgress();
    {
        SqlConnection other(Protected());
        ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_DONE);
        ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_DONE);
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_DONE);
        warnings.clear();
        DataMgr* data = StartRun();
        EXPECT_EQ(data->CoinNum(), 0);
        EXPECT_EQ(data->ClassicLevel(), 1);
        EXPECT_GE(Warned({"protected.db", "could not be read"}), 1u) << ::testing::PrintToString(warnings);
        data->SetCoinNum(5);
        data->SetClassicLevel(2);
        CloseAll();
    }
    EXPECT_TRUE(FilesStartingWith("protected.db.").empty());
    DataMgr* data = StartRun();
    EXPECT_EQ(data->CoinNum(), COINS);
    EXPECT_EQ(data->ClassicLevel(), LEVEL);
}

// The install key is there but cannot be read now: the start shows new-player values, says so,
// changes no file, and the key put right gives everything back.
TEST_F(SaveDamageTest, AnUnreadableInstallKeyChangesNoFileAndTheValuesComeBackWithIt) {
    MakeProgress();
    const std::filesystem::path realKey = Dir() / "kept.key";
    std::filesystem::rename(Key(), realKey);
    std::filesystem::create_symlink(realKey, Key());
    const Bytes sealed = ReadBytes(Protected());
    EditLegacyValues();
    warnings.clear();
    DataMgr* data = StartRun();
    EXPECT_EQ(data->CoinNum(), 0);
    EXPECT_EQ(data->ClassicLevel(), 1);
    EXPECT_GE(Warned({"protected.key", "cannot be used"}), 1u) << ::testing::PrintToString(warnings);
    data->SetCoinNum(5);
    CloseAll();
    EXPECT_EQ(ReadBytes(Protected()), sealed);
    EXPECT_TRUE(FilesStartingWith("protected.db.").empty());
    EXPECT_TRUE(FilesStartingWith("protected.key.").empty());

    std::filesystem::remove(Key());
    std::filesystem::rename(realKey, Key());
    data = StartRun();
    EXPECT_EQ(data->CoinNum(), COINS);
    EXPECT_EQ(data->ClassicLevel(), LEVEL);
}

// A folder the game may read but not write: the start shows what it can read (or a new player,
// when it can read nothing), says what it cannot keep, and changes no file, so the next start
// with the rights back has everything. Permissions do not bind the superuser: then the start runs
// in a child process that gave its rights up.
TEST_F(SaveDamageTest, AReadOnlyFolderLosesNothing) {
    MakeProgress();
    const Bytes sealedBefore = ReadBytes(Protected());
    const Bytes plainBefore = ReadBytes(PlainFile());
    struct Shown {
        int level = -1;
        int coins = -1;
        int warningsNamingAFile = 0;
    };
    const auto startAndSpend = [this] {
        warnings.clear();
        DataMgr* data = StartRun();
        Shown shown{data->ClassicLevel(), data->CoinNum(), 0};
        data->SetCoinNum(0);
        data->SetIsClassicGuideFinished(false);
        for (const std::string& line : warnings) {
            shown.warningsNamingAFile += line.find(Dir().string()) != std::string::npos ? 1 : 0;
        }
        CloseAll();
        return shown;
    };
    Shown shown;
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(Dir().c_str(), 0500), 0);
        shown = startAndSpend();
        ASSERT_EQ(chmod(Dir().c_str(), 0700), 0);
    } else {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            constexpr uid_t NOBODY = 65534;
            const Shown seen = setgid(NOBODY) == 0 && setuid(NOBODY) == 0 ? startAndSpend() : Shown{};
            _exit(write(report[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
        }
        close(report[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(read(report[0], &shown, sizeof shown), static_cast<ssize_t>(sizeof shown));
        close(report[0]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE((shown.level == LEVEL && shown.coins == COINS) || (shown.level == 1 && shown.coins == 0))
        << shown.level << " " << shown.coins;
    EXPECT_GE(shown.warningsNamingAFile, 1);
    EXPECT_EQ(ReadBytes(Protected()), sealedBefore);
    EXPECT_EQ(ReadBytes(PlainFile()), plainBefore);

    DataMgr* data = StartRun();
    EXPECT_EQ(data->CoinNum(), COINS);
    EXPECT_EQ(data->ClassicLevel(), LEVEL);
    EXPECT_TRUE(data->IsClassicGuideFinished());
}

}  // namespace
