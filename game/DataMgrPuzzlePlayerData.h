// The player data store behind the puzzle's player values: every call goes to DataMgr. Install
// also makes the data store's creation load the level maps.
#pragma once

#include "puzzle/PuzzlePlayerData.h"

class DataMgrPuzzlePlayerData : public PuzzlePlayerData {
public:
    // Call before DataMgr is attached.
    static void Install();

    GameMode Mode() override;
    int GetLevel() override;
    void IncLevel() override;
    int ChallengeSeasonIndex() override;
    bool IsContainerOnlyShowPeek() override;
    void SetIsContainerOnlyShowPeek(bool value) override;
    ThemeType GetContentTheme() override;
    ThemeType UsingContentTheme() override;
    void SetUsingContentTheme(ThemeType value) override;
    bool GetAddContainerPropUsedState() override;
    void SetAddContainerPropUsedState(bool state) override;
    int RemindPropNum() override;
    void SetRemindPropNum(int value) override;
    std::optional<std::vector<int>> ClassicLevelHashMap() override;
    std::optional<std::vector<int>> ChallengeLevelHashMap() override;
    bool IsDeadEndWarningOn() override;
};
