// The stores outlive what the machine throws at them: damaged or foreign files are moved aside
// for a fresh start, an unusable folder degrades to memory, and a writer killed at random moments
// never loses a committed record nor leaves half of one.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/storage/PlainPrefs.h"
#include "engine/storage/ProtectedPrefs.h"
#include "tests/support/PrefsTestFolder.h"
#include "tests/support/SqlConnection.h"

namespace {

using Bytes = std::vector<char>;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bytes Garbage(std::size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
    return bytes;
}

// The two stores behind one interface, so that each damage case runs against both.
struct StoreKind {
    const char* name;
    const char* fileName;
    const char* tableName;
    int (*readInt)(const std::filesystem::path& dir, const char* key);
    // Writes `count` keys "key-<i>" followed by padding (long keys fill several pages) holding i.
    bool (*writeInts)(const std::filesystem::path& dir, int count);
};

template <typename Store>
int ReadInt(const std::filesystem::path& dir, const char* key) {
    return Store(dir).GetInt(key, -1);
}

template <typename Store>
bool WriteInts(const std::filesystem::path& dir, int count) {
    Store store(dir);
    for (int i = 0; i < count; ++i) {
        store.SetInt(count == 1 ? "fresh" : "key-" + std::to_string(i) + std::string(100, 'k'), i + 5);
    }
    return store.Flush();
}

const StoreKind PLAIN{"Plain", PlainPrefs::FILE_NAME, PlainPrefs::TABLE_NAME, ReadInt<PlainPrefs>,
                      WriteInts<PlainPrefs>};
const StoreKind PROTECTED{"Protected", ProtectedPrefs::FILE_NAME, ProtectedPrefs::TABLE_NAME,
                          ReadInt<ProtectedPrefs>, WriteInts<ProtectedPrefs>};

// Each damage turns a store file holding many keys into something that must not be trusted.
struct Damage {
    const char* name;
    void (*apply)(const StoreKind& store, const std::filesystem::path& file);
};

void FillWithGarbage(const StoreKind&, const std::filesystem::path& file) {
    WriteFile(file, Garbage(8192));
    // A log left by the damaged file must go with it, or it would be replayed into the fresh one.
    WriteFile(std::filesystem::path(file) += "-wal", Garbage(4096));
}

void DamageInnerPages(const StoreKind&, const std::filesystem::path& file) {
    Bytes bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    const Bytes noise = Garbage(4096);
    std::copy(noise.begin(), noise.end(), bytes.begin() + 4096);
    WriteFile(file, bytes);
}

void TruncateHalfway(const StoreKind&, const std::filesystem::path& file) {
    Bytes bytes = ReadFile(file);
    bytes.resize(bytes.size() / 2 + 100);
    WriteFile(file, bytes);
}

void ReshapeTable(const StoreKind& store, const std::filesystem::path& file) {
    SqlConnection sql(file);
    ASSERT_EQ(sql.Exec(std::string("DROP TABLE ") + store.tableName), SQLITE_DONE);
    ASSERT_EQ(sql.Exec(std::string("CREATE TABLE ") + store.tableName + " (name TEXT, amount INTEGER)"),
              SQLITE_DONE);
}

void PrintTo(const StoreKind& store, std::ostream* out) {
    *out << store.name;
}
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreFileTest : public PrefsTestFolder,
                             public ::testing::WithParamInterface<std::tuple<StoreKind, Damage>> {};

TEST_P(DamagedStoreFileTest, IsMovedAsideAndTheStoreStartsFresh) {
    const auto& [store, damage] = GetParam();
    const std::filesystem::path file = dir / store.fileName;
    ASSERT_TRUE(store.writeInts(dir, 120));
    const std::string someKey = "key-1" + std::string(100, 'k');
    ASSERT_EQ(store.readInt(dir, someKey.c_str()), 6);
    damage.apply(store, file);
    const Bytes damagedBytes = ReadFile(file);
    logged.clear();

    EXPECT_EQ(store.readInt(dir, someKey.c_str()), -1);
    const std::vector<std::filesystem::path> aside =
        FilesStartingWith(std::string(store.fileName) + ".corrupt-");
    ASSERT_FALSE(aside.empty());
    std::filesystem::path movedFile;
    for (const auto& path : aside) {
        if (ReadFile(path) == damagedBytes) {
            movedFile = path;
        }
    }
    EXPECT_FALSE(movedFile.empty()) << "the damaged bytes were not kept";
    EXPECT_FALSE(Lines(LogLevel::Error, {file.string(), "moved aside to"}).empty());
    if (std::string(damage.name) == "Garbage") {
        EXPECT_EQ(ReadFile(std::filesystem::path(movedFile) += "-wal"), Garbage(4096));
    }

    logged.clear();
    ASSERT_TRUE(store.writeInts(dir, 1));
    EXPECT_EQ(store.readInt(dir, "fresh"), 5);
    EXPECT_EQ(CountAtLeast(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreFileTest,
                         ::testing::Combine(::testing::Values(PLAIN, PROTECTED),
                                            ::testing::Values(Damage{"Garbage", FillWithGarbage},
                                                              Damage{"InnerPages", DamageInnerPages},
                                                              Damage{"Truncated", TruncateHalfway},
                                                              Damage{"ForeignTable", ReshapeTable})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

using PrefsDurabilityTest = PrefsTestFolder;

TEST_F(PrefsDurabilityTest, UnusableFolderKeepsValuesInMemoryAndFailsFlushes) {
    const std::filesystem::path notAFolder = dir / "occupied";
    WriteFile(notAFolder, Bytes{'x'});
    PlainPrefs plain(notAFolder);
    ProtectedPrefs sealed(notAFolder);
    plain.SetInt("coins", 3);
    sealed.SetInt("coins", 4);
    EXPECT_EQ(plain.GetInt("coins"), 3);
    EXPECT_EQ(sealed.GetInt("coins"), 4);
    EXPECT_FALSE(plain.Flush());
    EXPECT_FALSE(sealed.Flush());
    EXPECT_EQ(plain.GetInt("coins"), 3);
    EXPECT_EQ(sealed.GetInt("absent", 8), 8);
    EXPECT_FALSE(Lines(LogLevel::Error, {"Plain prefs"}).empty());
    EXPECT_FALSE(Lines(LogLevel::Error, {"Protected prefs"}).empty());
}

// While alive, every write that would grow a file fails as on a full disk (EFBIG instead of
// ENOSPC; SQLite reports both as a failed write), without needing a small file system.
class FullDisk {
public:
    FullDisk() {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit none = previous_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

template <typename Store>
void ExpectFailedCommitKeepsTheBatch(const std::filesystem::path& dir) {
    Store store(dir);
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("coins", 2);
    store.SetInt("props", 3);
    {
        FullDisk full;
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(store.GetInt("coins"), 2);
    EXPECT_EQ(Store(dir).GetInt("coins"), 1);
    EXPECT_EQ(Store(dir).GetInt("props", -1), -1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Store(dir).GetInt("coins"), 2);
    EXPECT_EQ(Store(dir).GetInt("props"), 3);
}

TEST_F(PrefsDurabilityTest, CommitOnAFullDiskFailsAndIsRetriedByTheNextFlush) {
    ExpectFailedCommitKeepsTheBatch<PlainPrefs>(dir / "plain");
    EXPECT_FALSE(Lines(LogLevel::Error, {"Plain prefs", "flush failed"}).empty());
    ExpectFailedCommitKeepsTheBatch<ProtectedPrefs>(dir / "protected");
    EXPECT_FALSE(Lines(LogLevel::Error, {"Protected prefs", "flush failed"}).empty());
}

// Keys of one record in each store, as the game's data manager writes them.
const char* const PLAIN_KEYS[] = {"Level_Level_Int32_classicLevel", "Level_Level_Int32_maxLevel",
                                  "Rate_Rate_Int32_rateShowCountDown"};
const char* const PROTECTED_KEYS[] = {
    "Sensitive_Sensitive_Int32_coinNum", "Sensitive_Sensitive_Int32_propAddNum",
    "Sensitive_Sensitive_Int32_propBackNum", "Sensitive_Sensitive_Int32_propRemindNum",
    "Sensitive_Sensitive_Int32_maxCoinNum"};
constexpr const char* PLAIN_STAMP = "ProgressData_ProgressData_DateTime_firstOpenTime";
constexpr const char* PROTECTED_FLAG = "Sensitive_Sensitive_Boolean_odd";

// What one store holds after a kill: the record's number, or -1 when its keys disagree.
struct Held {
    int plain = -1;
    int sealed = -1;
};

Held ReadRecords(const std::filesystem::path& dir) {
    Held held;
    PlainPrefs plain(dir);
    held.plain = plain.GetInt(PLAIN_KEYS[0]);
    for (const char* key : PLAIN_KEYS) {
        held.plain = plain.GetInt(key) == held.plain ? held.plain : -1;
    }
    held.plain = plain.GetString(PLAIN_STAMP, "0") == std::to_string(held.plain) ? held.plain : -1;
    ProtectedPrefs sealed(dir);
    held.sealed = sealed.GetInt(PROTECTED_KEYS[0]);
    for (const char* key : PROTECTED_KEYS) {
        held.sealed = sealed.GetInt(key) == held.sealed ? held.sealed : -1;
    }
    held.sealed = sealed.GetBool(PROTECTED_FLAG) == (held.sealed % 2 == 1) ? held.sealed : -1;
    return held;
}

// The child's whole life: save record n in the plain store, then in the protected one, and tell
// the parent n only once both flushes have returned. It never returns; the parent kills it.
[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd) {
    PlainPrefs plain(dir);
    ProtectedPrefs sealed(dir);
    int n = std::max(plain.GetInt(PLAIN_KEYS[0]), sealed.GetInt(PROTECTED_KEYS[0]));
    for (int written = 0; written < 100000; ++written) {
        ++n;
        for (const char* key : PLAIN_KEYS) {
            plain.SetInt(key, n);
        }
        plain.SetString(PLAIN_STAMP, std::to_string(n));
        for (const char* key : PROTECTED_KEYS) {
            sealed.SetInt(key, n);
        }
        sealed.SetBool(PROTECTED_FLAG, n % 2 == 1);
        if (!plain.Flush() || !sealed.Flush() || write(reportFd, &n, sizeof n) != sizeof n) {
            _exit(2);
        }
    }
    _exit(3);
}

// Reads reports until `wanted` more have come (all of them when negative) or the child's end of
// the pipe closed. False when the child went silent for far longer than any commit takes: a stuck
// writer must fail the test, not hang it.
bool ReadReports(int fd, int wanted, int& lastReported) {
    constexpr int STALL_TIMEOUT_MS = 20000;
    for (int got = 0; wanted < 0 || got < wanted; ++got) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, STALL_TIMEOUT_MS) != 1) {
            return false;
        }
        int n = 0;
        if (read(fd, &n, sizeof n) != sizeof n) {
            return true;
        }
        lastReported = n;
    }
    return true;
}

// 200 kills, each at a random moment of the writer's loop (a random number of committed records,
// then a random pause of up to about two records' time). Under the sanitizers the same 200 rounds
// run: a round costs a fork and a few commits, well under a second in all.
TEST_F(PrefsDurabilityTest, KilledWriterNeverLosesACommittedRecordNorLeavesHalfOfOne) {
    constexpr int ROUNDS = 200;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> recordsBeforeKill(0, 3);
    std::uniform_int_distribution<int> pauseMicros(0, 1500);
    int lastReported = 0;
    Held before{0, 0};
    int mixedRecords = 0;

    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(dir, fds[1]);
        }
        close(fds[1]);
        const bool reported = ReadReports(fds[0], recordsBeforeKill(random), lastReported);
        usleep(static_cast<useconds_t>(pauseMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";
        const bool drained = ReadReports(fds[0], -1, lastReported);
        close(fds[0]);
        ASSERT_TRUE(reported && drained) << "the writer stalled";

        logged.clear();
        const Held held = ReadRecords(dir);
        EXPECT_EQ(CountAtLeast(LogLevel::Warning), 0u) << (logged.empty() ? "" : logged.front().second);
        ASSERT_NE(held.plain, -1) << "a plain record was half written";
        ASSERT_NE(held.sealed, -1) << "a protected record was half written";
        ASSERT_GE(held.sealed, lastReported);
        ASSERT_GE(held.plain, held.sealed);
        // Only the record in flight when the kill came can be ahead of what was reported.
        ASSERT_LE(held.plain, std::max(lastReported, before.plain) + 1);
        ASSERT_GE(held.sealed, before.sealed);
        mixedRecords += held.plain != held.sealed ? 1 : 0;
        before = held;
    }
    EXPECT_GT(lastReported, 0);
    // Not a requirement, only a sign that kills also land between the two stores' commits.
    RecordProperty("KillsBetweenTheTwoCommits", mixedRecords);
    EXPECT_TRUE(FilesStartingWith(std::string(PlainPrefs::FILE_NAME) + ".corrupt").empty());
    EXPECT_TRUE(FilesStartingWith(std::string(ProtectedPrefs::FILE_NAME) + ".corrupt").empty());
}

}  // namespace
