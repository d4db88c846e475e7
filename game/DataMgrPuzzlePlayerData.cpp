// Forwarding the puzzle's player values to the data store.
#include "game/DataMgrPuzzlePlayerData.h"

#include "game/DataMgr.h"
#include "puzzle/Model_MapInfo.h"

// Lets the puzzle rules use the player's values without depending on DataMgr: each override looks
// up the current DataMgr instance at the moment of the call and forwards to it. The object keeps
// no copy of a value, so a change made elsewhere in DataMgr is seen on the next read. Install puts
// the forwarder and the level-map hook in place together, and has to come before DataMgr's
// creation, which is when the hook is used.
void DataMgrPuzzlePlayerData::Install() {
    PuzzlePlayerData::Install(std::make_unique<DataMgrPuzzlePlayerData>());
    // Only stored here; Model_MapInfo is looked up when the hook runs, not now.
    DataMgr::SetLoadGameMapsHook([] { Model_MapInfo::Instance()->LoadGameMaps(); });
}

Model_Sort::GameMode DataMgrPuzzlePlayerData::Mode() {
    return DataMgr::Instance()->Mode();
}

int DataMgrPuzzlePlayerData::GetLevel() {
    return DataMgr::Instance()->GetLevel();
}

void DataMgrPuzzlePlayerData::IncLevel() {
    DataMgr::Instance()->IncLevel();
}

int DataMgrPuzzlePlayerData::ChallengeSeasonIndex() {
    return DataMgr::Instance()->ChallengeSeasonIndex();
}

bool DataMgrPuzzlePlayerData::IsContainerOnlyShowPeek() {
    return DataMgr::Instance()->IsContainerOnlyShowPeek();
}

void DataMgrPuzzlePlayerData::SetIsContainerOnlyShowPeek(bool value) {
    DataMgr::Instance()->SetIsContainerOnlyShowPeek(value);
}

Model_Content::ThemeType DataMgrPuzzlePlayerData::GetContentTheme() {
    return DataMgr::Instance()->GetContentTheme();
}

Model_Content::ThemeType DataMgrPuzzlePlayerData::UsingContentTheme() {
    // The per-run field, NULL_ until something sets it.
    return DataMgr::Instance()->UsingContentTheme();
}

void DataMgrPuzzlePlayerData::SetUsingContentTheme(ThemeType value) {
    DataMgr::Instance()->SetUsingContentTheme(value);
}

bool DataMgrPuzzlePlayerData::GetAddContainerPropUsedState() {
    return DataMgr::Instance()->GetAddContainerPropUsedState();
}

void DataMgrPuzzlePlayerData::SetAddContainerPropUsedState(bool state) {
    DataMgr::Instance()->SetAddContainerPropUsedState(state);
}

int DataMgrPuzzlePlayerData::RemindPropNum() {
    return DataMgr::Instance()->RemindPropNum();
}

void DataMgrPuzzlePlayerData::SetRemindPropNum(int value) {
    // Unlike the peek flag and the used theme, which last for the run only, this write saves a
    // stored record.
    DataMgr::Instance()->SetRemindPropNum(value);
}

std::optional<std::vector<int>> DataMgrPuzzlePlayerData::ClassicLevelHashMap() {
    // DataMgr hands out a reference, but the result is returned by value, so each call copies the
    // whole list.
    return DataMgr::Instance()->ClassicLevelHashMap();
}

std::optional<std::vector<int>> DataMgrPuzzlePlayerData::ChallengeLevelHashMap() {
    return DataMgr::Instance()->ChallengeLevelHashMap();
}

bool DataMgrPuzzlePlayerData::IsDeadEndWarningOn() {
    return DataMgr::Instance()->DeadEndWarningEnabled();
}
