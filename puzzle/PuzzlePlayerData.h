// The player values the level rules read and write: mode, level, season, theme, the extra-tube
// state, the hint stock and the dead-end warning switch. The puzzle sits below the player data store, so the store installs
// itself behind this interface at start-up; until then (tools, tests, sample tubes) a plain
// in-memory record answers.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "puzzle/Model_Content.h"
#include "puzzle/Model_Sort.h"

class PuzzlePlayerData {
public:
    using GameMode = Model_Sort::GameMode;
    using ThemeType = Model_Content::ThemeType;

    virtual ~PuzzlePlayerData() = default;

    // The installed store, else the built-in in-memory one. Never absent.
    static PuzzlePlayerData* Instance();
    // Replaces the store behind Instance(); nullptr goes back to the built-in one.
    static void Install(std::unique_ptr<PuzzlePlayerData> data);

    virtual GameMode Mode() = 0;
    // The level number of the current mode, from 1.
    virtual int GetLevel() = 0;
    virtual void IncLevel() = 0;
    // The challenge season number, from 1.
    virtual int ChallengeSeasonIndex() = 0;
    virtual bool IsContainerOnlyShowPeek() = 0;
    virtual void SetIsContainerOnlyShowPeek(bool value) = 0;
    // The theme the next level is drawn with (TYPE_1 while only the peek is shown).
    virtual ThemeType GetContentTheme() = 0;
    virtual ThemeType UsingContentTheme() = 0;
    virtual void SetUsingContentTheme(ThemeType value) = 0;
    virtual bool GetAddContainerPropUsedState() = 0;
    virtual void SetAddContainerPropUsedState(bool state) = 0;
    virtual int RemindPropNum() = 0;
    virtual void SetRemindPropNum(int value) = 0;
    // Level position (0-based) -> map index; absent when levels map to themselves.
    virtual std::optional<std::vector<int>> ClassicLevelHashMap() = 0;
    virtual std::optional<std::vector<int>> ChallengeLevelHashMap() = 0;
    // The player's switch for the early dead-end warning (off unless the player turned it on).
    virtual bool IsDeadEndWarningOn() = 0;
};
