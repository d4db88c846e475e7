// The player data facade: one property per stored value (a write saves its whole record and
// announces the change), the per-run values of the game, and the rules of progress and economy
// applied to them (the rules themselves are in ProgressionRules).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/CustomDateTime.h"
#include "framework/SceneSingleton.h"
#include "game/Model_MainPlayPanel.h"
#include "game/Model_PlayerInfo.h"
#include "game/Model_RemoteConfig.h"
#include "game/Model_ThemeCard.h"
#include "game/ProgressionRules.h"
#include "puzzle/Model_Content.h"
#include "puzzle/Model_Sort.h"

class DataMgr : public SceneSingleton<DataMgr> {
public:
    using DateTime = CustomDateTime::DateTime;
    using GameMode = Model_Sort::GameMode;
    using ThemeType = Model_Content::ThemeType;
    using PropButtonType = Model_MainPlayPanel::PropButtonType;

    // The rules' constants and tables under the names the rest of the game uses.
    static constexpr int CHALLENGE_MAX_LEVEL = ProgressionRules::CHALLENGE_MAX_LEVEL;
    static constexpr int RATE_SHOW_DELAY_LEVEL = ProgressionRules::RATE_SHOW_DELAY_LEVEL;
    static constexpr int SENSITIVE_DATE_VERSION = 1;
    static constexpr std::chrono::days CHALLENGE_SEASON_TIME_SPAN =
        ProgressionRules::CHALLENGE_SEASON_TIME_SPAN;
    static inline const auto& THEME_EXP_DICT = ProgressionRules::THEME_EXP_DICT;
    static inline const auto& THEME_UNLOCK_CONDITION_DICT = ProgressionRules::THEME_UNLOCK_CONDITION_DICT;
    static inline const auto& THEME_VALUE_DICT = ProgressionRules::THEME_VALUE_DICT;
    static inline const auto& CLASSIC_TROPHY_INDEX_LEVEL_DICT =
        ProgressionRules::CLASSIC_TROPHY_INDEX_LEVEL_DICT;

    using LevelWinCoinConfig = ProgressionRules::LevelWinCoinConfig;

    DataMgr();

    // ---- Stored values. Every write saves the whole record, then sends its message if any,
    // whether or not the value changed.
    bool AudioDisable();
    void SetAudioDisable(bool value);
    bool ShakeDisable();
    void SetShakeDisable(bool value);
    // The two helping switches, off by default. A damaged stored value reads as off (logged once
    // per run); the next write replaces it. Writing the colour-mark switch also tells the liquid
    // drawing at once.
    bool ColorMarksEnabled();
    void SetColorMarksEnabled(bool value);
    bool DeadEndWarningEnabled();
    void SetDeadEndWarningEnabled(bool value);
    bool IsRated();
    void SetIsRated(bool value);
    int RateShowCountDown();
    void SetRateShowCountDown(int value);

    // Values of older versions, read only by MigrateData.
    int CoinNumLegacy();
    void SetCoinNumLegacy(int value);
    int AddContainerPropNumLegacy();
    void SetAddContainerPropNumLegacy(int value);
    int BackPrestepPropNumLegacy();
    void SetBackPrestepPropNumLegacy(int value);
    int RemindPropNumLegacy();
    void SetRemindPropNumLegacy(int value);
    int MaxCoinNumLegacy();
    void SetMaxCoinNumLegacy(int value);
    int ClassicLevelLegacy();
    void SetClassicLevelLegacy(int value);
    int ClassicMaxLevelLegacy();
    void SetClassicMaxLevelLegacy(int value);
    int ChallengeTopLevelLegacy();
    void SetChallengeTopLevelLegacy(int value);
    int ChallengeCurrentLevelLegacy();
    void SetChallengeCurrentLevelLegacy(int value);

    // The loaded list itself: a change in place lasts once a property of the Theme record is
    // written next (the theme panel writes ContentThemeChosenIndex right after unlocking).
    std::vector<int>& ContentThemeUnlockedList();
    void SetContentThemeUnlockedList(std::vector<int> value);
    int ContentThemeChosenIndex();
    void SetContentThemeChosenIndex(int value);

    bool IsClassicGuideFinished();
    void SetIsClassicGuideFinished(bool value);
    bool IsClassicPropAddUsed();
    void SetIsClassicPropAddUsed(bool value);
    bool IsChallengePropAddUsed();
    void SetIsChallengePropAddUsed(bool value);
    // The loaded maps themselves; written back through their setters to last.
    std::map<int, DateTime>& ClassicTrophyDict();
    void SetClassicTrophyDict(std::map<int, DateTime> value);
    std::map<int, DateTime>& ChallengeTrophyDict();
    void SetChallengeTrophyDict(std::map<int, DateTime> value);
    DateTime FirstOpenTime();
    void SetFirstOpenTime(DateTime value);
    bool IsChallengeLevelAllClear();
    void SetIsChallengeLevelAllClear(bool value);
    int ChallengeSeasonIndex();
    void SetChallengeSeasonIndex(int value);
    DateTime ChallengeSeasonEndTime();
    void SetChallengeSeasonEndTime(DateTime value);

    // The cached configuration; a copy that reads as invalid is replaced by the built-in
    // defaults (and stored) before it is handed out.
    Model_RemoteConfig::Datas& RemoteConfigDataCache();
    void SetRemoteConfigDataCache(const Model_RemoteConfig::Datas& value);

    int SensitiveVersion();
    void SetSensitiveVersion(int value);
    int ChallengeTopLevel();
    void SetChallengeTopLevel(int value);
    int ChallengeCurrentLevel();
    void SetChallengeCurrentLevel(int value);
    int ClassicLevel();
    void SetClassicLevel(int value);
    int ClassicMaxLevel();
    void SetClassicMaxLevel(int value);
    int CoinNum();
    void SetCoinNum(int value);
    int AddContainerPropNum();
    void SetAddContainerPropNum(int value);
    int BackPrestepPropNum();
    void SetBackPrestepPropNum(int value);
    int RemindPropNum();
    void SetRemindPropNum(int value);
    int MaxCoinNum();
    void SetMaxCoinNum(int value);

    // ---- Per-run values, not stored.
    DateTime LoadTimeStart() const { return loadTimeStart; }
    void SetLoadTimeStart(DateTime value) { loadTimeStart = value; }
    DateTime LoadTimeEnd() const { return loadTimeEnd; }
    void SetLoadTimeEnd(DateTime value) { loadTimeEnd = value; }
    ThemeType UsingContentTheme() const { return usingContentTheme; }
    void SetUsingContentTheme(ThemeType value) { usingContentTheme = value; }
    GameMode Mode() const { return mode; }
    void SetMode(GameMode value) { mode = value; }
    bool IsContainerOnlyShowPeek() const { return isContainerOnlyShowPeek; }
    void SetIsContainerOnlyShowPeek(bool value) { isContainerOnlyShowPeek = value; }
    int LevelPassBaseCoin() const { return levelPassBaseCoin; }
    void SetLevelPassBaseCoin(int value) { levelPassBaseCoin = value; }
    int SkipPrice() const { return skipPrice; }
    void SetSkipPrice(int value) { skipPrice = value; }
    std::map<PropButtonType, int>& PropValueDict() { return propValueDict; }
    void SetPropValueDict(std::map<PropButtonType, int> value) { propValueDict = std::move(value); }
    // Level position (0-based) -> level map index; absent when levels map to themselves.
    const std::optional<std::vector<int>>& ClassicLevelHashMap() const { return classicLevelHashMap; }
    void SetClassicLevelHashMap(std::optional<std::vector<int>> value) {
        classicLevelHashMap = std::move(value);
    }
    const std::optional<std::vector<int>>& ChallengeLevelHashMap() const { return challengeLevelHashMap; }
    void SetChallengeLevelHashMap(std::optional<std::vector<int>> value) {
        challengeLevelHashMap = std::move(value);
    }
    std::vector<LevelWinCoinConfig>& LevelWinCoinCfgList() { return levelWinCoinCfgList; }
    void SetLevelWinCoinCfgList(std::vector<LevelWinCoinConfig> value) {
        levelWinCoinCfgList = std::move(value);
    }
    // A fresh default configuration, the remote service's defaults.
    const Model_RemoteConfig::Datas& RemoteConfigDefualtData() const { return remoteConfigDefualtData; }

    // The current guided level; 1 at every start, never stored.
    int guideLevel = 1;

    // ---- Player data operations.
    // Moves coins, props and levels of an older version into the protected record, once.
    void MigrateData();
    // The initial props of a new player (the guided screen calls it each time it is made).
    void InitNewPlayerData();
    void SetGuideFinished();

    // ---- Progression.
    int GetLevel();
    int GetTopLevel(GameMode mode);
    void SetLevel(int level);
    void IncLevel();
    void InitChallengeSeason();
    void IncChallengeSeason();
    // The season has ended once its end time is reached.
    bool IsChallengeSeasonOver();
    // Reads the cached configuration into the per-run values, once per run at loading end.
    void InitGameConfig();
    // ProgressionRules::GenerateGameList.
    static std::vector<int> GenerateGameList(int freq, int amp, int maxCount);
    // The base coin reward of a won level: a draw from the first band matching the coin balance,
    // else LevelPassBaseCoin.
    int GetLevelWinBaseCoin(std::mt19937& random);

    ThemeType GetContentTheme();
    bool TryGetExpTheme(ThemeType& expTheme);
    bool IsUsingExpTheme();

    // Counts a level win towards the rating prompt; true when the prompt is due.
    bool AddAndCheckRateProgress();

    bool GetAddContainerPropUsedState();
    void SetAddContainerPropUsedState(bool state);

    // ProgressionRules::ClassicTrophyLevel.
    static int GetClassicTrophyLevel(int index);

    // What the creation hook calls to load the level maps, once the map loader exists; empty
    // means there are no level maps to load.
    static void SetLoadGameMapsHook(std::function<void()> hook);

protected:
    void Awake() override;

private:
    // Starts the season `seasonIndex` at its first level, ending a season span from now.
    void StartChallengeSeason(int seasonIndex);
    int RemoteIntOrDefault(const char* key, int remote, int builtIn);
    // A switch kept as 1 or 0 in `stored`; anything else reads as off, with one warning per run.
    bool SwitchOf(int stored, const char* name, bool& damageLogged);

    bool colorMarkDamageLogged = false;
    bool deadEndWarningDamageLogged = false;

    DateTime loadTimeStart{};
    DateTime loadTimeEnd{};
    ThemeType usingContentTheme = ThemeType::NULL_;
    GameMode mode = GameMode::GUIDE;
    bool isContainerOnlyShowPeek = false;
    int levelPassBaseCoin = 0;
    int skipPrice = 0;
    std::map<PropButtonType, int> propValueDict;
    std::optional<std::vector<int>> classicLevelHashMap;
    std::optional<std::vector<int>> challengeLevelHashMap;
    std::vector<LevelWinCoinConfig> levelWinCoinCfgList;
    Model_RemoteConfig::Datas remoteConfigDefualtData;
};
