// Opening a chosen level on its screen.
#include "app/LevelShortcut.h"

#include "engine/core/GameObject.h"
#include "framework/Model_UI.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/Game.h"
#include "puzzle/BaseSortMgr.h"

// Stores the choice in DataMgr, lets Game enter the play panel of that mode, then finds the panel
// among the existing screens to hand back its level rules. The data is written before the Enter
// call so that the panel opens on the chosen level, and the lookup works only after that call.
BaseSortMgr* LevelShortcut::Open(const CommandLine::LevelChoice& choice) {
    DataMgr* data = DataMgr::Instance();
    Model_UI::UIType screen = Model_UI::UIType::PANEL_MAIN_PLAY;
    switch (choice.mode) {
        case Model_Sort::GameMode::GUIDE:
            data->guideLevel = choice.level;
            Game::Instance()->EnterGuidePlayPanel();
            screen = Model_UI::UIType::PANEL_GUIDE_PLAY;
            break;
        case Model_Sort::GameMode::CHALLENGE:
            data->SetMode(choice.mode);
            data->SetChallengeSeasonIndex(choice.season);
            data->SetLevel(choice.level);
            Game::Instance()->EnterChallengePlayPanel();
            break;
        case Model_Sort::GameMode::CLASSIC:
            data->SetMode(choice.mode);
            data->SetLevel(choice.level);
            Game::Instance()->EnterClassicPlayPanel();
            break;
    }
    const auto& open = Model_UI::Instance()->existUIObjDict;
    const auto it = open.find(screen);
    // Null stands both for a screen without an entry and for an entry whose reference yields no
    // object.
    GameObject* object = it != open.end() ? it->second.Get() : nullptr;
    return object != nullptr ? object->GetComponent<BaseSortMgr>() : nullptr;
}
