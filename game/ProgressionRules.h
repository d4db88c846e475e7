// The rules of progress and economy that need no stored value: how far each mode's levels go,
// the reordering of level maps, the coin reward bands, seasons, trial themes, the rating pace and
// the classic trophy levels. DataMgr applies them to the player's data under its own names.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/CustomDateTime.h"
#include "game/Model_ThemeCard.h"
#include "puzzle/Model_Content.h"
#include "puzzle/Model_Sort.h"

namespace ProgressionRules {

using DateTime = CustomDateTime::DateTime;
using GameMode = Model_Sort::GameMode;
using ThemeType = Model_Content::ThemeType;

inline constexpr int CHALLENGE_MAX_LEVEL = 100;   // levels per challenge season
inline constexpr int RATE_SHOW_DELAY_LEVEL = 10;  // level wins before the rating prompt
inline constexpr std::chrono::days CHALLENGE_SEASON_TIME_SPAN{7};

// Levels on which a theme the player does not own is lent for that level.
inline const std::map<GameMode, std::map<int, ThemeType>> THEME_EXP_DICT = {
    {GameMode::GUIDE, {}},
    {GameMode::CLASSIC, {{8, ThemeType::TYPE_2}, {14, ThemeType::TYPE_2}}},
    {GameMode::CHALLENGE, {{3, ThemeType::TYPE_2}, {15, ThemeType::TYPE_2}}},
};
// The progress a theme needs before it can be bought; TYPE_1 (the default) needs none.
inline const std::map<ThemeType, Model_ThemeCard::UnlockCondition> THEME_UNLOCK_CONDITION_DICT = {
    {ThemeType::TYPE_2, {GameMode::CHALLENGE, 20}}, {ThemeType::TYPE_3, {GameMode::CLASSIC, 20}},
    {ThemeType::TYPE_4, {GameMode::CHALLENGE, 40}}, {ThemeType::TYPE_5, {GameMode::CLASSIC, 40}},
    {ThemeType::TYPE_6, {GameMode::CHALLENGE, 60}}, {ThemeType::TYPE_7, {GameMode::CLASSIC, 60}},
    {ThemeType::TYPE_8, {GameMode::CHALLENGE, 80}}, {ThemeType::TYPE_9, {GameMode::CLASSIC, 80}},
};
// Coin prices of the themes; a theme without an entry costs nothing.
inline const std::map<ThemeType, int> THEME_VALUE_DICT = {
    {ThemeType::TYPE_2, 2000}, {ThemeType::TYPE_3, 2000}, {ThemeType::TYPE_4, 2000},
    {ThemeType::TYPE_5, 2000}, {ThemeType::TYPE_6, 2000}, {ThemeType::TYPE_7, 2000},
    {ThemeType::TYPE_8, 2000}, {ThemeType::TYPE_9, 2000},
};
// Trophy index -> the classic level that earns it; later indices by ClassicTrophyLevel.
inline const std::map<int, int> CLASSIC_TROPHY_INDEX_LEVEL_DICT = {
    {0, 50}, {1, 100}, {2, 200}, {3, 500}, {4, 1000}, {5, 2000}, {6, 5000}, {7, 10000},
};

// One band of the level-win coin reward, parsed from "min-max-start-end". Start and end are
// bounds of the player's coin balance, not levels. An invalid band has both bounds -1 and never
// matches. DataMgr names it DataMgr::LevelWinCoinConfig.
class LevelWinCoinConfig {
public:
    LevelWinCoinConfig() = default;
    explicit LevelWinCoinConfig(const std::string& text);

    int StartLevel() const { return startLevel; }
    int EndLevel() const { return endLevel; }
    int MinNum() const { return minNum; }
    int MaxNum() const { return maxNum; }

    bool IsMatch(int coinNum) const {
        return startLevel != -1 && startLevel <= coinNum && coinNum <= endLevel;
    }
    // A reward from MinNum up to MaxNum, MaxNum itself excluded (MinNum when they are equal).
    int DrawReward(std::mt19937& random) const;

private:
    int startLevel = -1;
    int endLevel = -1;
    int minNum = 0;
    int maxNum = 0;
};

// Counts of progress and economy stop at the edges of int instead of wrapping round, so a
// damaged value at the edge reads as that edge.
int SaturatingAdd(int a, int b);

// ---- Levels
// Levels count from 1; a challenge season has CHALLENGE_MAX_LEVEL of them, the other modes have
// no end.
int ClampLevel(GameMode mode, int level);
// The level after a won one, for the modes without an end.
int NextLevel(int level);
// A win at this challenge level completes the season (also beyond the last, from an older save).
bool IsSeasonCompletedBy(int challengeLevel);

// ---- Level maps
// A permutation of 0 ... maxCount - 1 that pulls the map p + amp forward to position p at every
// position p where (p + 1) is a multiple of freq.
std::vector<int> GenerateGameList(int freq, int amp, int maxCount);
// The order of a mode's level maps with the harder ones pulled forward; absent (levels map to
// themselves) unless both numbers are above 0, and for the guide.
std::optional<std::vector<int>> LevelHashMap(GameMode mode, int freq, int amp);

// ---- Coins
// The base coin reward of a won level: a draw from the first band matching the coin balance,
// else levelPassBaseCoin.
int LevelWinBaseCoin(const std::vector<LevelWinCoinConfig>& bands, int coinNum, int levelPassBaseCoin,
                     std::mt19937& random);

// ---- Seasons
DateTime ChallengeSeasonEndTime(DateTime seasonStart);
// A season has ended once its end time is reached.
bool IsChallengeSeasonOver(DateTime seasonEndTime, DateTime now);

// ---- Themes
// `unlockedList` holds theme indices, the theme type minus 1.
bool IsOwnedTheme(const std::vector<int>& unlockedList, ThemeType theme);
// The theme lent on this level of the mode; NULL_ when none is lent or the player owns it.
ThemeType GetExpTheme(GameMode mode, int level, const std::vector<int>& unlockedList);
// A theme drawn without being owned; the default theme and no theme are never lent.
bool IsExpTheme(ThemeType theme, const std::vector<int>& unlockedList);
// The theme a saved chosen index names; absent when it names none.
std::optional<ThemeType> ChosenTheme(int chosenIndex);

// ---- Rating prompt
// The prompt is due once RATE_SHOW_DELAY_LEVEL wins have been counted.
bool IsRatePromptDue(int rateShowCountDown);

// ---- Trophies
int ClassicTrophyLevel(int index);

}  // namespace ProgressionRules
