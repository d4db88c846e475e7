// The in-memory player values the puzzle uses when no data store is installed: the values are
// plain fields, nothing is stored, and the level rules behave as they do over the real store
// (the extra-tube state is not kept in the guided levels, the theme is TYPE_1 while only the
// peek is shown).
#pragma once

#include "puzzle/PuzzlePlayerData.h"

class LocalPuzzlePlayerData : public PuzzlePlayerData {
public:
    GameMode Mode() override { return mode; }
    int GetLevel() override;
    void IncLevel() override;
    int ChallengeSeasonIndex() override { return challengeSeasonIndex; }
    bool IsContainerOnlyShowPeek() override { return isContainerOnlyShowPeek; }
    void SetIsContainerOnlyShowPeek(bool value) override { isContainerOnlyShowPeek = value; }
    ThemeType GetContentTheme() override { return isContainerOnlyShowPeek ? ThemeType::TYPE_1 : chosenTheme; }
    ThemeType UsingContentTheme() override { return usingContentTheme; }
    void SetUsingContentTheme(ThemeType value) override { usingContentTheme = value; }
    bool GetAddContainerPropUsedState() override;
    void SetAddContainerPropUsedState(bool state) override;
    int RemindPropNum() override { return remindPropNum; }
    void SetRemindPropNum(int value) override { remindPropNum = value; }
    std::optional<std::vector<int>> ClassicLevelHashMap() override { return classicLevelHashMap; }
    std::optional<std::vector<int>> ChallengeLevelHashMap() override { return challengeLevelHashMap; }
    bool IsDeadEndWarningOn() override { return isDeadEndWarningOn; }

    GameMode mode = GameMode::CLASSIC;
    int guideLevel = 1;
    int classicLevel = 1;
    int challengeLevel = 1;
    int challengeSeasonIndex = 1;
    bool isContainerOnlyShowPeek = false;
    ThemeType chosenTheme = ThemeType::TYPE_1;
    ThemeType usingContentTheme = ThemeType::NULL_;
    bool classicPropAddUsed = false;
    bool challengePropAddUsed = false;
    int remindPropNum = 0;
    std::optional<std::vector<int>> classicLevelHashMap;
    std::optional<std::vector<int>> challengeLevelHashMap;
    bool isDeadEndWarningOn = false;
};
