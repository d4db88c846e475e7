// Fuzz target: the protected store's decoders of an opened value and of the opened generation
// record (the input as their plain text), then its file with whatever rows lie in it (they do not
// open under the install key) and the game's protected record loaded from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/storage/ProtectedPrefs.h"
#include "engine/storage/ProtectedPrefsCodec.h"
#include "game/Model_PlayerInfo.h"
#include "game/Model_RemoteConfig.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/StoreRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path userDir = [] {
        const std::filesystem::path dir = FuzzInput::ScratchDir() / "protected";
        std::filesystem::create_directories(dir);
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(dir);
        Model_RemoteConfig::Datas::SetDefaultAdUnits("4508c2ee37c0f27c", "3bbeebedc3911b51");
        return dir;
    }();
    const std::vector<unsigned char> plain(data, data + size);
    (void)ProtectedPrefsCodec::DecodeValue(plain);
    std::uint64_t generation = 0;
    (void)ProtectedPrefsCodec::DecodeIndex(plain, generation);

    ProtectedPrefsMgr::Close();
    const std::vector<std::string> keys =
        StoreRows::Write(userDir / ProtectedPrefs::FILE_NAME, ProtectedPrefsCodec::Table().createSql,
                         ProtectedPrefsCodec::TABLE_NAME, FuzzInput::Text(data, size));
    {
        ProtectedPrefs prefs(userDir);
        for (const std::string& key : keys) {
            (void)prefs.HasKey(key);
            (void)prefs.GetInt(key, -1);
            (void)prefs.GetFloat(key, -1.0f);
            (void)prefs.GetBool(key, true);
            (void)prefs.GetString(key, "default");
        }
    }
    Model_PlayerInfo::Instance()->Init();
    PlainPrefsMgr::Close();
    ProtectedPrefsMgr::Close();
    // Values that do not open are kept aside before a write would replace them; nothing here
    // writes, so any copy is left from an earlier input.
    for (const auto& entry : std::filesystem::directory_iterator(userDir)) {
        if (entry.path().filename().string().find("unopened") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    return 0;
}
