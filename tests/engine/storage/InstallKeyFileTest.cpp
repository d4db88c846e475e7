// The install key file as DurableFile reads it: exactly one key is loaded byte for byte; a file of
// the wrong size (which can never be the key) is kept aside, never deleted, and replaced by a new
// owner-only key; anything else that keeps the key from being read (a folder, a link) is left
// exactly as it is and no key is made, so that putting the key back brings the values back.
#include "engine/storage/InstallKeyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/support/PrefsTestFolder.h"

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

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 37 + 1);
    }
    return bytes;
}

class InstallKeyFileTest : public PrefsTestFolder {
public:
    std::filesystem::path KeyFile() const { return dir / "protected.key"; }
    // A whole key that is not the one in KeyFile(), for links to point at.
    std::filesystem::path OtherKey() const { return dir / "elsewhere.key"; }
};

TEST_F(InstallKeyFileTest, AKeyOfExactlyTheRightSizeIsLoadedAsItIs) {
    const Bytes stored = Pattern(InstallKeyFile::KEY_BYTES);
    WriteFile(KeyFile(), stored);
    ASSERT_EQ(chmod(KeyFile().c_str(), 0600), 0);
    InstallKeyFile key(KeyFile(), "Protected prefs");
    ASSERT_EQ(key.GetOrigin(), InstallKeyFile::Origin::LOADED);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), reinterpret_cast<const char*>(key.Bytes())));
    EXPECT_EQ(CountAtLeast(LogLevel::Warning), 0u);
}

// Each case puts something that is not one key where the key file goes.
struct NotAKey {
    const char* name;
    void (*make)(const InstallKeyFileTest& t);
    // Holds for what was moved aside: it is what the case made, untouched.
    void (*checkAside)(const InstallKeyFileTest& t, const std::filesystem::path& aside);
    const char* reason;  // in the error line naming the key file
};

void PrintTo(const NotAKey& c, std::ostream* out) {
    *out << c.name;
}

class InstallKeyFileNotAKeyTest : public InstallKeyFileTest, public ::testing::WithParamInterface<NotAKey> {};

TEST_P(InstallKeyFileNotAKeyTest, IsKeptAsideAndANewKeyTakesItsPlace) {
    WriteFile(OtherKey(), Pattern(InstallKeyFile::KEY_BYTES));
    GetParam().make(*this);

    InstallKeyFile key(KeyFile(), "Protected prefs");
    EXPECT_EQ(key.GetOrigin(), InstallKeyFile::Origin::REPLACED);
    ASSERT_TRUE(key.IsAvailable());
    EXPECT_EQ(Lines(LogLevel::Error, {KeyFile().string(), GetParam().reason}).size(), 1u);
    EXPECT_EQ(Lines(LogLevel::Error, {"damaged install key was kept as"}).size(), 1u);

    const std::vector<std::filesystem::path> aside = FilesStartingWith("protected.key.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    GetParam().checkAside(*this, aside[0]);

    struct stat info {};
    ASSERT_EQ(lstat(KeyFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const Bytes fresh = ReadFile(KeyFile());
    ASSERT_EQ(fresh.size(), InstallKeyFile::KEY_BYTES);
    EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), reinterpret_cast<const char*>(key.Bytes())));
    EXPECT_EQ(ReadFile(OtherKey()), Pattern(InstallKeyFile::KEY_BYTES));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallKeyFileNotAKeyTest,
    ::testing::Values(NotAKey{"Empty", [](const InstallKeyFileTest& t) { WriteFile(t.KeyFile(), {}); },
                              [](const InstallKeyFileTest&, const std::filesystem::path& aside) {
                                  EXPECT_TRUE(std::filesystem::is_regular_file(aside));
                                  EXPECT_TRUE(ReadFile(aside).empty());
                              },
                              "is damaged (0 bytes instead of 32)"},
                      NotAKey{"OneByteTooMany",
                              [](const InstallKeyFileTest& t) {
                                  WriteFile(t.KeyFile(), Pattern(InstallKeyFile::KEY_BYTES + 1));
                              },
                              [](const InstallKeyFileTest&, const std::filesystem::path& aside) {
                                  EXPECT_EQ(ReadFile(aside), Pattern(InstallKeyFile::KEY_BYTES + 1));
                              },
                              "is damaged (33 bytes instead of 32)"},
                      NotAKey{"Truncated",
                              [](const InstallKeyFileTest& t) {
                                  WriteFile(t.KeyFile(), Pattern(InstallKeyFile::KEY_BYTES - 7));
                              },
                              [](const InstallKeyFileTest&, const std::filesystem::path& aside) {
                                  EXPECT_EQ(ReadFile(aside), Pattern(InstallKeyFile::KEY_BYTES - 7));
                              },
                              "is damaged (25 bytes instead of 32)"}),
    [](const ::testing::TestParamInfo<NotAKey>& info) { return info.param.name; });

// Each case puts something in the key file's place that may be a key the game cannot reach now.
struct Unreadable {
    const char* name;
    void (*make)(const InstallKeyFileTest& t);
    // Holds for the key file's place afterwards: it is what the case made, untouched.
    void (*checkUntouched)(const InstallKeyFileTest& t);
    const char* reason;
};

void PrintTo(const Unreadable& c, std::ostream* out) {
    *out << c.name;
}

class InstallKeyFileUnreadableTest : public InstallKeyFileTest,
                                     public ::testing::WithParamInterface<Unreadable> {};

TEST_P(InstallKeyFileUnreadableTest, IsLeftAloneAndNoKeyIsMade) {
    WriteFile(OtherKey(), Pattern(InstallKeyFile::KEY_BYTES));
    GetParam().make(*this);

    InstallKeyFile key(KeyFile(), "Protected prefs");
    EXPECT_EQ(key.GetOrigin(), InstallKeyFile::Origin::UNAVAILABLE);
    EXPECT_FALSE(key.IsAvailable());
    EXPECT_EQ(key.Bytes(), nullptr);
    EXPECT_EQ(Lines(LogLevel::Error, {KeyFile().string(), GetParam().reason, "left as it is"}).size(), 1u);
    EXPECT_TRUE(FilesStartingWith("protected.key.").empty());
    GetParam().checkUntouched(*this);
    EXPECT_EQ(ReadFile(OtherKey()), Pattern(InstallKeyFile::KEY_BYTES));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallKeyFileUnreadableTest,
    ::testing::Values(
        Unreadable{
            "Folder",
            [](const InstallKeyFileTest& t) {
                std::filesystem::create_directory(t.KeyFile());
                WriteFile(t.KeyFile() / "inside", Pattern(3));
            },
            [](const InstallKeyFileTest& t) { EXPECT_EQ(ReadFile(t.KeyFile() / "inside"), Pattern(3)); },
            "not a regular file"},
        // A link is not followed even to a whole key: the key file must be the folder's own.
        Unreadable{
            "LinkToAKey",
            [](const InstallKeyFileTest& t) { std::filesystem::create_symlink(t.OtherKey(), t.KeyFile()); },
            [](const InstallKeyFileTest& t) {
                ASSERT_TRUE(std::filesystem::is_symlink(t.KeyFile()));
                EXPECT_EQ(std::filesystem::read_symlink(t.KeyFile()), t.OtherKey());
            },
            "cannot open it"},
        Unreadable{"DanglingLink",
                   [](const InstallKeyFileTest& t) {
                       std::filesystem::create_symlink(t.KeyFile().string() + ".gone", t.KeyFile());
                   },
                   [](const InstallKeyFileTest& t) { EXPECT_TRUE(std::filesystem::is_symlink(t.KeyFile())); },
                   "cannot open it"}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

}  // namespace
