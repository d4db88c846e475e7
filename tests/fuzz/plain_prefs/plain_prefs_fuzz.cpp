// Fuzz target: the plain store's file as a hand may have edited it: every row read in each kind,
// then the game's player records loaded from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AppPaths.h"
#include "engine/storage/PlainPrefs.h"
#include "game/Model_PlayerInfo.h"
#include "game/Model_RemoteConfig.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/StoreRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once per process, on the first input; the folders and default ad units then hold for
    // all later inputs.
    static const std::filesystem::path userDir = [] {
        const std::filesystem::path dir = FuzzInput::ScratchDir() / "plain";
        std::filesystem::create_directories(dir);
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(dir);
        Model_RemoteConfig::Datas::SetDefaultAdUnits("4508c2ee37c0f27c", "3b879e8da21c729f");
        return dir;
    }();
    // The store must not be open while Write deletes and rebuilds its file, or it would go on
    // using the old database.
    PlainPrefsMgr::Close();
    // A key is returned even when its row could not be inserted, so the reads below also meet
    // absent keys.
    const std::vector<std::string> keys =
        StoreRows::Write(userDir / PlainPrefs::FILE_NAME, PlainPrefsCodec::Table().createSql,
                         PlainPrefsCodec::TABLE_NAME, FuzzInput::Text(data, size));
    {
        // The block closes this store before Init loads the records from the same file.
        PlainPrefs prefs(userDir);
        for (const std::string& key : keys) {
            (void)prefs.HasKey(key);
            (void)prefs.GetInt(key, -1);
            (void)prefs.GetFloat(key, -1.0f);
            (void)prefs.GetString(key, "default");
        }
    }
    // The player record outlives each input, so Init is called again to load it from the new file.
    Model_PlayerInfo::Instance()->Init();
    PlainPrefsMgr::Close();
    ProtectedPrefsMgr::Close();
    return 0;
}
