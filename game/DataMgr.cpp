// Stored-value properties, start-up of the player data, migration and the rules of progress.
// Level counters are stored minus 1; the conversions saturate so that a damaged value at the
// edge of the integer range reads as that edge instead of wrapping round.
#include "game/DataMgr.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/StoredDateTime.h"

namespace {

using Level = Model_PlayerInfo::Level;
using Store = Model_PlayerInfo::Store;
using Theme = Model_PlayerInfo::Theme;
using Setting = Model_PlayerInfo::Setting;
using ProgressData = Model_PlayerInfo::ProgressData;
using Rate = Model_PlayerInfo::Rate;
using RemoteConfigCache = Model_PlayerInfo::RemoteConfigCache;
using Sensitive = Model_PlayerInfo::Sensitive;

constexpr int CLASSIC_LEVEL_LIST_COUNT = 300;
constexpr int CHALLENGE_LEVEL_LIST_COUNT = 100;

int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}
int StoredToLevel(int stored) {
    return SaturatingAdd(stored, 1);
}
int LevelToStored(int level) {
    return SaturatingAdd(level, -1);
}

std::function<void()>& LoadGameMapsHook() {
    static std::function<void()> hook;
    return hook;
}

void Send(const std::string& message) {
    if (MsgMgr* bus = MsgMgr::Instance()) {
        bus->Send(message);
    }
}

}  // namespace

// ---- Records

template <class R>
R& DataMgr::Info() {
    Model_PlayerInfo* info = Model_PlayerInfo::Instance();
    R* record = info->GetInfo<R>();
    if (record == nullptr) {
        info->Init();
        record = info->GetInfo<R>();
    }
    return *record;
}

template <class R, class T>
void DataMgr::Write(T R::*member, T value) {
    Info<R>().*member = std::move(value);
    Model_PlayerInfo::Instance()->Save<R>();
}

template <class R, class T>
void DataMgr::Write(T R::*member, T value, const std::string& message) {
    Write(member, std::move(value));
    Send(message);
}

DataMgr::DataMgr() = default;

void DataMgr::SetLoadGameMapsHook(std::function<void()> hook) {
    LoadGameMapsHook() = std::move(hook);
}

void DataMgr::Awake() {
    SceneSingleton::Awake();
    if (!IsAlive()) {
        return;
    }
    Model_PlayerInfo::Instance()->Init();
    if (const auto& loadGameMaps = LoadGameMapsHook()) {
        loadGameMaps();
    }
    if (FirstOpenTime() == StoredDateTime::MinValue()) {
        SetFirstOpenTime(CustomDateTime::CurrentTime());
    }
    MigrateData();
}

// ---- Stored values

bool DataMgr::AudioDisable() {
    return Info<Setting>().audioDisable;
}
void DataMgr::SetAudioDisable(bool value) {
    Write(&Setting::audioDisable, value, Model_Message::Data::ON_SOUND_SWITCH_STATE_CHANGED);
}
bool DataMgr::ShakeDisable() {
    return Info<Setting>().shakeDisable;
}
void DataMgr::SetShakeDisable(bool value) {
    Write(&Setting::shakeDisable, value, Model_Message::Data::ON_VIBRATION_SWITCH_STATE_CHANGED);
}
bool DataMgr::IsRated() {
    return Info<Rate>().isRated;
}
void DataMgr::SetIsRated(bool value) {
    Write(&Rate::isRated, value);
}
int DataMgr::RateShowCountDown() {
    return Info<Rate>().rateShowCountDown;
}
void DataMgr::SetRateShowCountDown(int value) {
    Write(&Rate::rateShowCountDown, value);
}

int DataMgr::CoinNumLegacy() {
    return Info<Store>().coinNum;
}
void DataMgr::SetCoinNumLegacy(int value) {
    Write(&Store::coinNum, value);
}
int DataMgr::AddContainerPropNumLegacy() {
    return Info<Store>().propAddNum;
}
void DataMgr::SetAddContainerPropNumLegacy(int value) {
    Write(&Store::propAddNum, value);
}
int DataMgr::BackPrestepPropNumLegacy() {
    return Info<Store>().propBackNum;
}
void DataMgr::SetBackPrestepPropNumLegacy(int value) {
    Write(&Store::propBackNum, value);
}
int DataMgr::RemindPropNumLegacy() {
    return Info<Store>().propRemindNum;
}
void DataMgr::SetRemindPropNumLegacy(int value) {
    Write(&Store::propRemindNum, value);
}
int DataMgr::MaxCoinNumLegacy() {
    return Info<Store>().maxCoinNum;
}
void DataMgr::SetMaxCoinNumLegacy(int value) {
    Write(&Store::maxCoinNum, value);
}
int DataMgr::ClassicLevelLegacy() {
    return StoredToLevel(Info<Level>().classicLevel);
}
void DataMgr::SetClassicLevelLegacy(int value) {
    Write(&Level::classicLevel, LevelToStored(value));
}
int DataMgr::ClassicMaxLevelLegacy() {
    return StoredToLevel(Info<Level>().maxLevel);
}
void DataMgr::SetClassicMaxLevelLegacy(int value) {
    Write(&Level::maxLevel, LevelToStored(value));
}
int DataMgr::ChallengeTopLevelLegacy() {
    return StoredToLevel(Info<ProgressData>().challengeTopLevel);
}
void DataMgr::SetChallengeTopLevelLegacy(int value) {
    Write(&ProgressData::challengeTopLevel, LevelToStored(value));
}
int DataMgr::ChallengeCurrentLevelLegacy() {
    return StoredToLevel(Info<ProgressData>().challengeCurrentLevel);
}
void DataMgr::SetChallengeCurrentLevelLegacy(int value) {
    Write(&ProgressData::challengeCurrentLevel, LevelToStored(value));
}

std::vector<int>& DataMgr::ContentThemeUnlockedList() {
    return Info<Theme>().contentUnlockedList;
}
void DataMgr::SetContentThemeUnlockedList(std::vector<int> value) {
    Write(&Theme::contentUnlockedList, std::move(value));
}
int DataMgr::ContentThemeChosenIndex() {
    return Info<Theme>().contentChosenIndex;
}
void DataMgr::SetContentThemeChosenIndex(int value) {
    Write(&Theme::contentChosenIndex, value);
}

bool DataMgr::IsClassicGuideFinished() {
    return Info<ProgressData>().isClassicGuideFinished;
}
void DataMgr::SetIsClassicGuideFinished(bool value) {
    Write(&ProgressData::isClassicGuideFinished, value);
}
bool DataMgr::IsClassicPropAddUsed() {
    return Info<Level>().classicPropAddUsed;
}
void DataMgr::SetIsClassicPropAddUsed(bool value) {
    Write(&Level::classicPropAddUsed, value);
}
bool DataMgr::IsChallengePropAddUsed() {
    return Info<Level>().challengePropAddUsed;
}
void DataMgr::SetIsChallengePropAddUsed(bool value) {
    Write(&Level::challengePropAddUsed, value);
}
std::map<int, DataMgr::DateTime>& DataMgr::ClassicTrophyDict() {
    return Info<ProgressData>().classicTrophyDict;
}
void DataMgr::SetClassicTrophyDict(std::map<int, DateTime> value) {
    Write(&ProgressData::classicTrophyDict, std::move(value));
}
std::map<int, DataMgr::DateTime>& DataMgr::ChallengeTrophyDict() {
    return Info<ProgressData>().challengeTrophyDict;
}
void DataMgr::SetChallengeTrophyDict(std::map<int, DateTime> value) {
    Write(&ProgressData::challengeTrophyDict, std::move(value));
}
DataMgr::DateTime DataMgr::FirstOpenTime() {
    return Info<ProgressData>().firstOpenTime;
}
void DataMgr::SetFirstOpenTime(DateTime value) {
    Write(&ProgressData::firstOpenTime, value);
}
bool DataMgr::IsChallengeLevelAllClear() {
    return Info<ProgressData>().isChallengeLevelAllClear;
}
void DataMgr::SetIsChallengeLevelAllClear(bool value) {
    Write(&ProgressData::isChallengeLevelAllClear, value);
}
int DataMgr::ChallengeSeasonIndex() {
    return Info<ProgressData>().challengeSeasonIndex;
}
void DataMgr::SetChallengeSeasonIndex(int value) {
    Write(&ProgressData::challengeSeasonIndex, value);
}
DataMgr::DateTime DataMgr::ChallengeSeasonEndTime() {
    return Info<ProgressData>().challengeSeasonEndTime;
}
void DataMgr::SetChallengeSeasonEndTime(DateTime value) {
    Write(&ProgressData::challengeSeasonEndTime, value);
}

Model_RemoteConfig::Datas& DataMgr::RemoteConfigDataCache() {
    RemoteConfigCache& cache = Info<RemoteConfigCache>();
    if (!cache.Datas.IsValid) {
        cache.Datas = Model_RemoteConfig::Datas();
        Model_PlayerInfo::Instance()->Save<RemoteConfigCache>();
    }
    return cache.Datas;
}
void DataMgr::SetRemoteConfigDataCache(const Model_RemoteConfig::Datas& value) {
    Write(&RemoteConfigCache::Datas, value);
}

int DataMgr::SensitiveVersion() {
    return Info<Sensitive>().version;
}
void DataMgr::SetSensitiveVersion(int value) {
    Write(&Sensitive::version, value);
}
int DataMgr::ChallengeTopLevel() {
    return StoredToLevel(Info<Sensitive>().challengeTopLevel);
}
void DataMgr::SetChallengeTopLevel(int value) {
    Write(&Sensitive::challengeTopLevel, LevelToStored(value));
}
int DataMgr::ChallengeCurrentLevel() {
    return StoredToLevel(Info<Sensitive>().challengeCurrentLevel);
}
void DataMgr::SetChallengeCurrentLevel(int value) {
    Write(&Sensitive::challengeCurrentLevel, LevelToStored(value));
}
int DataMgr::ClassicLevel() {
    return StoredToLevel(Info<Sensitive>().classicLevel);
}
void DataMgr::SetClassicLevel(int value) {
    Write(&Sensitive::classicLevel, LevelToStored(value));
}
int DataMgr::ClassicMaxLevel() {
    return StoredToLevel(Info<Sensitive>().classicMaxLevel);
}
void DataMgr::SetClassicMaxLevel(int value) {
    Write(&Sensitive::classicMaxLevel, LevelToStored(value));
}
int DataMgr::CoinNum() {
    return Info<Sensitive>().coinNum;
}
void DataMgr::SetCoinNum(int value) {
    Write(&Sensitive::coinNum, value, Model_Message::Data::ON_COIN_NUM_CHANGED);
}
int DataMgr::AddContainerPropNum() {
    return Info<Sensitive>().propAddNum;
}
void DataMgr::SetAddContainerPropNum(int value) {
    Write(&Sensitive::propAddNum, value, Model_Message::Data::ON_PROP_NUM_CHANGED);
}
int DataMgr::BackPrestepPropNum() {
    return Info<Sensitive>().propBackNum;
}
void DataMgr::SetBackPrestepPropNum(int value) {
    Write(&Sensitive::propBackNum, value, Model_Message::Data::ON_PROP_NUM_CHANGED);
}
int DataMgr::RemindPropNum() {
    return Info<Sensitive>().propRemindNum;
}
void DataMgr::SetRemindPropNum(int value) {
    Write(&Sensitive::propRemindNum, value, Model_Message::Data::ON_PROP_NUM_CHANGED);
}
int DataMgr::MaxCoinNum() {
    return Info<Sensitive>().maxCoinNum;
}
void DataMgr::SetMaxCoinNum(int value) {
    Write(&Sensitive::maxCoinNum, value);
}

// ---- Player data operations

void DataMgr::MigrateData() {
    if (SensitiveVersion() > 0) {
        return;
    }
    // Everything is copied into the record in memory and stored in one save together with the
    // new version, so an interrupted start either migrated all of it or none (and retries).
    Sensitive& sensitive = Info<Sensitive>();
    const auto copyLevel = [](int legacyLevel, int& stored) {
        if (legacyLevel > 1) {
            stored = LevelToStored(legacyLevel);
        }
    };
    copyLevel(ChallengeTopLevelLegacy(), sensitive.challengeTopLevel);
    copyLevel(ChallengeCurrentLevelLegacy(), sensitive.challengeCurrentLevel);
    copyLevel(ClassicLevelLegacy(), sensitive.classicLevel);
    copyLevel(ClassicMaxLevelLegacy(), sensitive.classicMaxLevel);

    std::vector<const std::string*> messages;
    const auto copyCount = [&messages](int legacyCount, int& stored, const std::string* message) {
        if (legacyCount > 0) {
            stored = legacyCount;
            if (message != nullptr) {
                messages.push_back(message);
            }
        }
    };
    copyCount(MaxCoinNumLegacy(), sensitive.maxCoinNum, nullptr);
    copyCount(CoinNumLegacy(), sensitive.coinNum, &Model_Message::Data::ON_COIN_NUM_CHANGED);
    copyCount(AddContainerPropNumLegacy(), sensitive.propAddNum, &Model_Message::Data::ON_PROP_NUM_CHANGED);
    copyCount(BackPrestepPropNumLegacy(), sensitive.propBackNum, &Model_Message::Data::ON_PROP_NUM_CHANGED);
    copyCount(RemindPropNumLegacy(), sensitive.propRemindNum, &Model_Message::Data::ON_PROP_NUM_CHANGED);

    sensitive.version = SENSITIVE_DATE_VERSION;
    Model_PlayerInfo::Instance()->Save<Sensitive>();
    for (const std::string* message : messages) {
        Send(*message);
    }
}

int DataMgr::RemoteIntOrDefault(const char* key, int remote, int builtIn) {
    if (remote < 0) {
        Log::Warning(std::string("Remote config ") + key + " = " + std::to_string(remote) +
                     " would be negative; using the built-in " + std::to_string(builtIn));
        return builtIn;
    }
    return remote;
}

void DataMgr::InitNewPlayerData() {
    SetCoinNum(CoinNum());
    const Model_RemoteConfig::Datas& config = RemoteConfigDataCache();
    const Model_RemoteConfig::Datas& builtIn = remoteConfigDefualtData;
    SetAddContainerPropNum(
        SaturatingAdd(AddContainerPropNum(),
                      RemoteIntOrDefault("tube_init_num", config.tube_init_num, builtIn.tube_init_num)));
    SetBackPrestepPropNum(
        SaturatingAdd(BackPrestepPropNum(),
                      RemoteIntOrDefault("undo_init_num", config.undo_init_num, builtIn.undo_init_num)));
    SetRemindPropNum(SaturatingAdd(
        RemindPropNum(), RemoteIntOrDefault("hint_init_num", config.hint_init_num, builtIn.hint_init_num)));
}

void DataMgr::SetGuideFinished() {
    SetIsClassicGuideFinished(true);
}

// ---- Levels

int DataMgr::GetLevel() {
    switch (mode) {
        case GameMode::GUIDE:
            return guideLevel;
        case GameMode::CLASSIC:
            return ClassicLevel();
        case GameMode::CHALLENGE:
            return ChallengeCurrentLevel();
    }
    return 1;
}

int DataMgr::GetTopLevel(GameMode gameMode) {
    switch (gameMode) {
        case GameMode::CHALLENGE:
            return ChallengeTopLevel();
        case GameMode::CLASSIC:
            return ClassicLevel();
        case GameMode::GUIDE:
            break;
    }
    return 1;
}

void DataMgr::SetLevel(int level) {
    // Levels count from 1 and a season has CHALLENGE_MAX_LEVEL of them; the level-set popup
    // takes typed numbers, so anything outside is brought into range.
    const int maxLevel = mode == GameMode::CHALLENGE ? CHALLENGE_MAX_LEVEL : std::numeric_limits<int>::max();
    const int clamped = std::clamp(level, 1, maxLevel);
    if (clamped != level) {
        Log::Warning("Level " + std::to_string(level) + " is out of range; setting " +
                     std::to_string(clamped));
    }
    switch (mode) {
        case GameMode::CHALLENGE:
            SetChallengeCurrentLevel(clamped);
            break;
        case GameMode::CLASSIC:
            SetClassicLevel(clamped);
            break;
        case GameMode::GUIDE:
            guideLevel = clamped;
            break;
    }
}

void DataMgr::IncLevel() {
    switch (mode) {
        case GameMode::CHALLENGE: {
            const int current = ChallengeCurrentLevel();
            // At the last level (or beyond it, from an older save) the season is complete.
            if (current >= CHALLENGE_MAX_LEVEL) {
                SetIsChallengeLevelAllClear(true);
            } else {
                SetChallengeCurrentLevel(current + 1);
                if (ChallengeTopLevel() < current + 1) {
                    SetChallengeTopLevel(current + 1);
                }
            }
            break;
        }
        case GameMode::CLASSIC:
            SetClassicLevel(SaturatingAdd(ClassicLevel(), 1));
            break;
        case GameMode::GUIDE:
            guideLevel = SaturatingAdd(guideLevel, 1);
            break;
    }
    Send(Model_Message::Data::ON_LEVEL_INCREMENT);
}

// ---- Seasons

void DataMgr::InitChallengeSeason() {
    // The level first, then the season fields in one save: an interrupted start leaves the old
    // season ended and offers the next one again, never a half-started season.
    SetChallengeCurrentLevel(1);
    ProgressData& progress = Info<ProgressData>();
    progress.challengeSeasonIndex = 1;
    progress.challengeSeasonEndTime = CustomDateTime::CurrentTime() + CHALLENGE_SEASON_TIME_SPAN;
    progress.isChallengeLevelAllClear = false;
    Model_PlayerInfo::Instance()->Save<ProgressData>();
}

void DataMgr::IncChallengeSeason() {
    SetChallengeCurrentLevel(1);
    ProgressData& progress = Info<ProgressData>();
    progress.challengeSeasonIndex = SaturatingAdd(progress.challengeSeasonIndex, 1);
    progress.challengeSeasonEndTime = CustomDateTime::CurrentTime() + CHALLENGE_SEASON_TIME_SPAN;
    progress.isChallengeLevelAllClear = false;
    Model_PlayerInfo::Instance()->Save<ProgressData>();
}

bool DataMgr::IsChallengeSeasonOver() {
    return ChallengeSeasonEndTime() - CustomDateTime::CurrentTime() <= CustomDateTime::TimeSpan::zero();
}

// ---- Configuration of the run

void DataMgr::InitGameConfig() {
    const Model_RemoteConfig::Datas& config = RemoteConfigDataCache();
    const Model_RemoteConfig::Datas& builtIn = remoteConfigDefualtData;
    levelPassBaseCoin =
        RemoteIntOrDefault("win_coins_range", config.win_coins_range, builtIn.win_coins_range);
    skipPrice = RemoteIntOrDefault("skip_price", config.skip_price, builtIn.skip_price);
    propValueDict = {
        {PropButtonType::ADD_CONTAINER,
         RemoteIntOrDefault("tube_part_price", config.tube_part_price, builtIn.tube_part_price)},
        {PropButtonType::BACK_PRESTEP,
         RemoteIntOrDefault("undo_price", config.undo_price, builtIn.undo_price)},
        {PropButtonType::REMIND_NEXT,
         RemoteIntOrDefault("hint_price", config.hint_price, builtIn.hint_price)},
    };
    classicLevelHashMap.reset();
    if (config.classic_hard_level_amp > 0 && config.classic_hard_level_freq > 0) {
        classicLevelHashMap = GenerateGameList(config.classic_hard_level_freq, config.classic_hard_level_amp,
                                               CLASSIC_LEVEL_LIST_COUNT);
    }
    challengeLevelHashMap.reset();
    if (config.challenge_hard_level_amp > 0 && config.challenge_hard_level_freq > 0) {
        challengeLevelHashMap = GenerateGameList(config.challenge_hard_level_freq,
                                                 config.challenge_hard_level_amp, CHALLENGE_LEVEL_LIST_COUNT);
    }
    levelWinCoinCfgList = {
        LevelWinCoinConfig(config.win_coins_reward_range_small_cfg),
        LevelWinCoinConfig(config.win_coins_reward_range_big_cfg),
        LevelWinCoinConfig(config.win_coins_reward_range_huge_cfg),
    };
}

std::vector<int> DataMgr::GenerateGameList(int freq, int amp, int maxCount) {
    std::vector<int> list(static_cast<std::size_t>(std::max(maxCount, 0)));
    std::iota(list.begin(), list.end(), 0);
    if (freq <= 0) {
        // No position is a multiple of a frequency below 1: the order stays as it is.
        return list;
    }
    for (int p = 0; p < maxCount; ++p) {
        if ((p + 1) % freq != 0) {
            continue;
        }
        const std::int64_t pulled = static_cast<std::int64_t>(p) + amp;
        if (pulled < 0 || pulled >= maxCount) {
            continue;
        }
        const auto found = std::find(list.begin(), list.end(), static_cast<int>(pulled));
        list.erase(found);
        list.insert(list.begin() + p, static_cast<int>(pulled));
    }
    return list;
}

DataMgr::LevelWinCoinConfig::LevelWinCoinConfig(const std::string& text) {
    if (text.empty()) {
        return;
    }
    std::vector<int> numbers;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("-, ");
        const std::string_view piece = rest.substr(0, end);
        int value = 0;
        const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && error == std::errc() && ptr == piece.data() + piece.size()) {
            numbers.push_back(value);
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (numbers.size() != 4) {
        return;
    }
    if (numbers[0] > numbers[1]) {
        Log::Warning("Coin reward band \"" + text + "\" has its minimum above its maximum; it is not used");
        return;
    }
    minNum = numbers[0];
    maxNum = numbers[1];
    startLevel = numbers[2];
    endLevel = numbers[3];
}

int DataMgr::LevelWinCoinConfig::DrawReward(std::mt19937& random) const {
    if (minNum >= maxNum) {
        return minNum;
    }
    return std::uniform_int_distribution<int>(minNum, maxNum - 1)(random);
}

int DataMgr::GetLevelWinBaseCoin(std::mt19937& random) {
    const int coinNum = CoinNum();
    for (const LevelWinCoinConfig& band : levelWinCoinCfgList) {
        if (band.IsMatch(coinNum)) {
            return band.DrawReward(random);
        }
    }
    return levelPassBaseCoin;
}

// ---- Themes

bool DataMgr::IsOwnedTheme(ThemeType theme) {
    const std::vector<int>& owned = ContentThemeUnlockedList();
    return std::find(owned.begin(), owned.end(), static_cast<int>(theme) - 1) != owned.end();
}

bool DataMgr::TryGetExpTheme(ThemeType& expTheme) {
    expTheme = ThemeType::NULL_;
    const auto modeEntry = THEME_EXP_DICT.find(mode);
    if (modeEntry == THEME_EXP_DICT.end()) {
        return false;
    }
    const auto levelEntry = modeEntry->second.find(GetLevel());
    if (levelEntry == modeEntry->second.end() || IsOwnedTheme(levelEntry->second)) {
        return false;
    }
    expTheme = levelEntry->second;
    return true;
}

DataMgr::ThemeType DataMgr::GetContentTheme() {
    if (isContainerOnlyShowPeek) {
        return ThemeType::TYPE_1;
    }
    ThemeType expTheme = ThemeType::NULL_;
    if (TryGetExpTheme(expTheme)) {
        return expTheme;
    }
    const int chosen = ContentThemeChosenIndex() + 1;
    if (chosen < static_cast<int>(ThemeType::TYPE_1) || chosen > static_cast<int>(ThemeType::TYPE_9)) {
        Log::Warning("Saved theme index " + std::to_string(chosen - 1) +
                     " names no theme; drawing the default");
        return ThemeType::TYPE_1;
    }
    return static_cast<ThemeType>(chosen);
}

bool DataMgr::IsUsingExpTheme() {
    if (usingContentTheme == ThemeType::NULL_ || usingContentTheme == ThemeType::TYPE_1) {
        return false;
    }
    return !IsOwnedTheme(usingContentTheme);
}

// ---- Rating prompt

bool DataMgr::AddAndCheckRateProgress() {
    if (IsRated()) {
        return false;
    }
    if (RateShowCountDown() >= RATE_SHOW_DELAY_LEVEL) {
        return true;
    }
    SetRateShowCountDown(RateShowCountDown() + 1);
    return false;
}

// ---- Add-container prop memory

bool DataMgr::GetAddContainerPropUsedState() {
    switch (mode) {
        case GameMode::CHALLENGE:
            return IsChallengePropAddUsed();
        case GameMode::CLASSIC:
            return IsClassicPropAddUsed();
        case GameMode::GUIDE:
            break;
    }
    return false;
}

void DataMgr::SetAddContainerPropUsedState(bool state) {
    switch (mode) {
        case GameMode::CHALLENGE:
            SetIsChallengePropAddUsed(state);
            break;
        case GameMode::CLASSIC:
            SetIsClassicPropAddUsed(state);
            break;
        case GameMode::GUIDE:
            break;
    }
}

// ---- Trophies

int DataMgr::GetClassicTrophyLevel(int index) {
    if (const auto found = CLASSIC_TROPHY_INDEX_LEVEL_DICT.find(index);
        found != CLASSIC_TROPHY_INDEX_LEVEL_DICT.end()) {
        return found->second;
    }
    // Beyond the table the last step repeats: a + (b - a) * (index - (n - 2)).
    const auto n = static_cast<std::int64_t>(CLASSIC_TROPHY_INDEX_LEVEL_DICT.size());
    const std::int64_t a = CLASSIC_TROPHY_INDEX_LEVEL_DICT.at(static_cast<int>(n - 2));
    const std::int64_t b = CLASSIC_TROPHY_INDEX_LEVEL_DICT.at(static_cast<int>(n - 1));
    return ClampToInt(a + (b - a) * (index - (n - 2)) / ((n - 1) - (n - 2)));
}
