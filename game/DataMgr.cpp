// Stored-value properties, start-up of the player data, migration and the rules of progress
// applied to the player's data. Level counters are stored minus 1; the conversions saturate so
// that a damaged value at the edge of the integer range reads as that edge instead of wrapping.
#include "game/DataMgr.h"

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "game/StoredDateTime.h"
#include "puzzle/ColorMarks.h"

namespace {

using Level = Model_PlayerInfo::Level;
using Store = Model_PlayerInfo::Store;
using Theme = Model_PlayerInfo::Theme;
using Setting = Model_PlayerInfo::Setting;
using ProgressData = Model_PlayerInfo::ProgressData;
using Rate = Model_PlayerInfo::Rate;
using RemoteConfigCache = Model_PlayerInfo::RemoteConfigCache;
using Sensitive = Model_PlayerInfo::Sensitive;
using ColorMark = Model_PlayerInfo::ColorMark;
using DeadEndWarning = Model_PlayerInfo::DeadEndWarning;
using ProgressionRules::SaturatingAdd;

// A stored 0 reads as level 1, so an int field still at zero means the first level, and a stored 4
// reads as level 5.
int StoredToLevel(int stored) {
    return SaturatingAdd(stored, 1);
}
// This undoes StoredToLevel except at the low edge: level INT_MIN is stored as INT_MIN and reads
// back as INT_MIN + 1.
int LevelToStored(int level) {
    return SaturatingAdd(level, -1);
}

// The hook lives in a function-local static, constructed on first use. It can therefore be set
// before a DataMgr exists and does not depend on the order in which static objects are
// initialised.
std::function<void()>& LoadGameMapsHook() {
    static std::function<void()> hook;
    return hook;
}

// Without a message bus the message is dropped, not queued. A property write still sets and saves
// its value then, but nobody hears of it.
void Send(const std::string& message) {
    if (MsgMgr* bus = MsgMgr::Instance()) {
        bus->Send(message);
    }
}

// The loaded record R, loading every record first if they are not loaded yet.
template <class R>
R& Info() {
    // A null record means nothing is loaded yet. The second lookup is dereferenced unchecked, so R
    // has to be one of the record types that Init loads.
    Model_PlayerInfo* info = Model_PlayerInfo::Instance();
    R* record = info->GetInfo<R>();
    if (record == nullptr) {
        info->Init();
        record = info->GetInfo<R>();
    }
    return *record;
}

// Stores the whole record R as it stands in memory and sends nothing. Code that changes several
// fields at once sets them directly and calls this once, as MigrateData and StartChallengeSeason
// do.
template <class R>
void Save() {
    Model_PlayerInfo::Instance()->Save<R>();
}

// One stored property: the field of record R that keeps it and the message a write announces
// (none when null). Its getter and setter both go through it, so they cannot disagree.
template <class R, class T>
struct StoredField {
    // A pointer to member names the field without needing a record, which lets the table below be
    // constexpr. The record itself is looked up through Info at each access. The message is held
    // by address, so it has to be a string with static lifetime.
    T R::*member;
    const std::string* message = nullptr;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class R, class T>
StoredField(T R::*, const std::string*) -> StoredField<R, T>;
// Serves table entries without a message: from &Rate::isRated it deduces R as Rate and T as the
// field's type, and message stays null.
template <class R, class T>
StoredField(T R::*) -> StoredField<R, T>;

// A level property, kept in its int field minus 1.
template <class R>
struct StoredLevel {
    // There is no message here, so writing a level through its property is silent. IncLevel sends
    // its own message instead.
    int R::*member;
};
template <class R>
StoredLevel(int R::*) -> StoredLevel<R>;

// Hands out a reference into the loaded record, not a copy. Changing the value through it alters
// what later reads see, but it reaches the store only with the next save of that record, and no
// message goes out.
template <class R, class T>
T& Read(StoredField<R, T> field) {
    return Info<R>().*field.member;
}
// Unlike the StoredField overload this returns a converted copy, since the field itself holds a
// number one lower than the level.
template <class R>
int Read(StoredLevel<R> field) {
    return StoredToLevel(Info<R>().*field.member);
}

// Sets the field in the loaded record, saves the whole record, then announces it; the message
// goes out whether or not the value changed.
template <class R, class T>
void Write(StoredField<R, T> field, std::type_identity_t<T> value) {
    // The value arrives as the function's own copy, so a caller may pass what it has just read
    // from the same field. The type_identity_t in the signature keeps it out of deduction: T comes
    // from the field alone and the argument converts to it.
    Info<R>().*field.member = std::move(value);
    Save<R>();
    // By the time the message goes out the field is set and the record saved, so a listener that
    // reads the property back gets the new value.
    if (field.message != nullptr) {
        Send(*field.message);
    }
}
template <class R>
void Write(StoredLevel<R> field, int level) {
    // Reuses the StoredField path with a null message, so the level is set and saved but not
    // announced. Writing level 5 stores 4.
    Write(StoredField<R, int>{field.member}, LevelToStored(level));
}

// ---- Every stored property with its field and message.

using Msg = Model_Message::Data;

constexpr StoredField AUDIO_DISABLE{&Setting::audioDisable, &Msg::ON_SOUND_SWITCH_STATE_CHANGED};
constexpr StoredField SHAKE_DISABLE{&Setting::shakeDisable, &Msg::ON_VIBRATION_SWITCH_STATE_CHANGED};
// This switch and the next are written as 1 or 0 and read through SwitchOf, which copes with any
// other stored number.
constexpr StoredField COLOR_MARK{&ColorMark::enabled, &Msg::ON_COLOR_MARK_SWITCH_STATE_CHANGED};
constexpr StoredField DEAD_END_WARNING{&DeadEndWarning::enabled, &Msg::ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED};
constexpr StoredField IS_RATED{&Rate::isRated};
constexpr StoredField RATE_SHOW_COUNT_DOWN{&Rate::rateShowCountDown};

// The _LEGACY entries are the source side of MigrateData. They carry no message; after a migration
// it is the message of the matching Sensitive entry that is sent.
constexpr StoredField COIN_NUM_LEGACY{&Store::coinNum};
constexpr StoredField ADD_CONTAINER_PROP_NUM_LEGACY{&Store::propAddNum};
constexpr StoredField BACK_PRESTEP_PROP_NUM_LEGACY{&Store::propBackNum};
constexpr StoredField REMIND_PROP_NUM_LEGACY{&Store::propRemindNum};
constexpr StoredField MAX_COIN_NUM_LEGACY{&Store::maxCoinNum};
// The older counters use the same minus 1 form as the protected ones, but they are spread over two
// records, Level and ProgressData.
constexpr StoredLevel CLASSIC_LEVEL_LEGACY{&Level::classicLevel};
constexpr StoredLevel CLASSIC_MAX_LEVEL_LEGACY{&Level::maxLevel};
constexpr StoredLevel CHALLENGE_TOP_LEVEL_LEGACY{&ProgressData::challengeTopLevel};
constexpr StoredLevel CHALLENGE_CURRENT_LEVEL_LEGACY{&ProgressData::challengeCurrentLevel};

constexpr StoredField CONTENT_THEME_UNLOCKED_LIST{&Theme::contentUnlockedList};
constexpr StoredField CONTENT_THEME_CHOSEN_INDEX{&Theme::contentChosenIndex};

constexpr StoredField IS_CLASSIC_GUIDE_FINISHED{&ProgressData::isClassicGuideFinished};
constexpr StoredField IS_CLASSIC_PROP_ADD_USED{&Level::classicPropAddUsed};
constexpr StoredField IS_CHALLENGE_PROP_ADD_USED{&Level::challengePropAddUsed};
constexpr StoredField CLASSIC_TROPHY_DICT{&ProgressData::classicTrophyDict};
constexpr StoredField CHALLENGE_TROPHY_DICT{&ProgressData::challengeTrophyDict};
constexpr StoredField FIRST_OPEN_TIME{&ProgressData::firstOpenTime};
// StartChallengeSeason sets this flag and the two season fields below directly in the record, so
// that one save covers all three. A message added to these entries would not be sent from there.
constexpr StoredField IS_CHALLENGE_LEVEL_ALL_CLEAR{&ProgressData::isChallengeLevelAllClear};
constexpr StoredField CHALLENGE_SEASON_INDEX{&ProgressData::challengeSeasonIndex};
constexpr StoredField CHALLENGE_SEASON_END_TIME{&ProgressData::challengeSeasonEndTime};

constexpr StoredField REMOTE_CONFIG_DATA_CACHE{&RemoteConfigCache::Datas};

// MigrateData takes any version above 0 as the sign that the Sensitive record already holds the
// current values and leaves the older ones alone.
constexpr StoredField SENSITIVE_VERSION{&Sensitive::version};
constexpr StoredLevel CHALLENGE_TOP_LEVEL{&Sensitive::challengeTopLevel};
constexpr StoredLevel CHALLENGE_CURRENT_LEVEL{&Sensitive::challengeCurrentLevel};
constexpr StoredLevel CLASSIC_LEVEL{&Sensitive::classicLevel};
constexpr StoredLevel CLASSIC_MAX_LEVEL{&Sensitive::classicMaxLevel};
constexpr StoredField COIN_NUM{&Sensitive::coinNum, &Msg::ON_COIN_NUM_CHANGED};
// The three prop counts share one message, so a listener cannot tell from it which count changed
// and has to read them again.
constexpr StoredField ADD_CONTAINER_PROP_NUM{&Sensitive::propAddNum, &Msg::ON_PROP_NUM_CHANGED};
constexpr StoredField BACK_PRESTEP_PROP_NUM{&Sensitive::propBackNum, &Msg::ON_PROP_NUM_CHANGED};
constexpr StoredField REMIND_PROP_NUM{&Sensitive::propRemindNum, &Msg::ON_PROP_NUM_CHANGED};
// This is the one count copied by the migration that has no message, which is why copyCount tests
// for null.
constexpr StoredField MAX_COIN_NUM{&Sensitive::maxCoinNum};

// ---- What the stores found when they opened

// The plain store's copy of the protected record's version, written once the protected store
// holds the migrated values: from then on a protected store that reads empty is damage, never an
// older save to migrate. Absent in saves from before it; their first start writes it.
constexpr const char* MIGRATED_KEY = "Sensitive_Sensitive_Int32_version";

// Call this only after the Sensitive record is saved with its version. With the order reversed, an
// interruption between the two would leave the mark beside version 0. The next start would then
// take the protected store for a lost one and never copy the older values.
void MarkMigrated(PlainPrefs& plain) {
    plain.SetInt(MIGRATED_KEY, DataMgr::SENSITIVE_DATE_VERSION);
    plain.Flush();
}

// Whether this install kept progress in the protected store before this start, by anything
// the files still show: the plain mark, rows in the store, a damaged store or key kept aside, or
// a key without its store. A crash on the very first start leaves at most an empty store without
// a key (the store is made first), which is no sign.
bool HadProtectedStore(const ProtectedPrefs& sealed, bool migratedBefore) {
    using Found = PrefsDatabase::Found;
    using Origin = InstallKeyFile::Origin;
    const Found found = sealed.FileReport().found;
    const Origin key = sealed.KeyOrigin();
    // A clean first start finds NOTHING and a CREATED key, so the result is false. A missing or
    // empty store beside a key that was already there gives true, because the key outlived its
    // store. An UNREADABLE file is no sign by itself; then only the plain mark, the row count or a
    // replaced key can decide.
    return migratedBefore || sealed.StoredCount() > 0 || found == Found::DAMAGED || key == Origin::REPLACED ||
           ((found == Found::NOTHING || found == Found::EMPTY_FILE) && key != Origin::CREATED);
}

// What became of a store's file when it opened, for the warning; empty when it was read as it was.
std::string WhatBecameOf(const PrefsDatabase::OpenReport& report, const std::filesystem::path& file) {
    using Found = PrefsDatabase::Found;
    switch (report.found) {
        case Found::NOTHING:
            return file.string() + " is missing (nothing was left to keep aside)";
        case Found::EMPTY_FILE:
            return file.string() + " was empty; it is kept as " + report.keptAside.string();
        case Found::DAMAGED:
            return file.string() + " was damaged; it is kept as " + report.keptAside.string();
        case Found::UNREADABLE:
            return file.string() + " could not be read (" + report.problem + "); it is left as it is";
        // This value leaves the switch instead of returning, which gives the empty text. With no
        // default label, a compiler can warn when a new Found value is not handled here.
        case Found::DATABASE:
            break;
    }
    return std::string();
}

// One warning for each way saved progress reads as new at this start, naming the file and what
// was kept aside. `hadProgress`: the install had saved progress before.
void ReportStores(const ProtectedPrefs& sealed, const PlainPrefs& plain, bool hadProgress) {
    using Origin = InstallKeyFile::Origin;
    const std::string protectedNote = " coins, props and levels read as a new player's";
    const std::string notSaved = "; nothing of them is saved in this run, so the files stay as they are";
    const PrefsDatabase::OpenReport& protectedFile = sealed.FileReport();
    // The order of this chain decides which cause is named, since only the first match is logged.
    // A store that could not be read comes before key trouble, and both come before single values
    // that did not open. The plain store has its own chain below, so one start logs at most two
    // warnings here.
    if (!sealed.ReadItsFile()) {
        Log::Warning("Player data: " + WhatBecameOf(protectedFile, sealed.DatabasePath()) + ";" +
                     protectedNote + notSaved);
    } else if (sealed.KeyOrigin() == Origin::UNAVAILABLE) {
        Log::Warning("Player data: the install key " + sealed.KeyPath().string() + " cannot be used;" +
                     protectedNote + notSaved);
    } else if (hadProgress && protectedFile.found != PrefsDatabase::Found::DATABASE) {
        // On a new install a missing file is normal, so this is logged only when there was
        // progress to lose.
        Log::Warning("Player data: " + WhatBecameOf(protectedFile, sealed.DatabasePath()) + ";" +
                     protectedNote);
    } else if (sealed.UnbelievedCount() > 0) {
        // An UNAVAILABLE key was handled above, so any origin but LOADED means here that the key
        // was made anew and cannot open values sealed with the earlier one.
        const std::string why = sealed.KeyOrigin() == Origin::LOADED
                                    ? " do not open with the install key or were put back from before"
                                    : " were sealed with an install key that is gone (" +
                                          sealed.KeyPath().string() + " was made anew)";
        Log::Warning("Player data: " + std::to_string(sealed.UnbelievedCount()) + " saved values in " +
                     sealed.DatabasePath().string() + why + "; they read as new and are kept aside as " +
                     sealed.DatabasePath().string() + ".unopened-<time> before they are overwritten");
    }
    const PrefsDatabase::OpenReport& plainFile = plain.FileReport();
    const std::string plainNote = " settings, themes, trophies and the guide read as new";
    if (!plain.ReadItsFile()) {
        Log::Warning("Player data: " + WhatBecameOf(plainFile, plain.DatabasePath()) + ";" + plainNote +
                     "; nothing of them is saved in this run");
    } else if (hadProgress && plainFile.found != PrefsDatabase::Found::DATABASE) {
        // The plain mark is lost together with the plain file, but hadProgress can still be true,
        // because it also counts the signs in the protected store and a version above 0. That is
        // how the loss of the plain file alone gets reported.
        Log::Warning("Player data: " + WhatBecameOf(plainFile, plain.DatabasePath()) + ";" + plainNote);
    }
}

}  // namespace

DataMgr::DataMgr() = default;

void DataMgr::SetLoadGameMapsHook(std::function<void()> hook) {
    // This only keeps the hook; Awake is what calls it, once per run through Awake. Set it before
    // then. An empty function means no call is made.
    LoadGameMapsHook() = std::move(hook);
}

void DataMgr::Awake() {
    SceneSingleton::Awake();
    // The base Awake can leave this object not alive. Such an object must stop here, before it
    // loads, changes or migrates the shared player data.
    if (!IsAlive()) {
        return;
    }
    // Everything below reads or writes records, so they are loaded first.
    Model_PlayerInfo::Instance()->Init();
    // A cached configuration is read from a file: no number in it may stall or undercut a reader.
    if (RemoteConfigCache& cache = Info<RemoteConfigCache>();
        cache.Datas.IsValid && cache.Datas.BringIntoRange(remoteConfigDefualtData)) {
        // The save is made only for a valid cache in which BringIntoRange reports a change, so a
        // normal start does not rewrite the record. An invalid cache is left for
        // RemoteConfigDataCache to reset when it is next read.
        Save<RemoteConfigCache>();
    }
    if (const auto& loadGameMaps = LoadGameMapsHook()) {
        loadGameMaps();
    }
    // Passes the saved switch on to the drawing at start-up. Later changes reach it through
    // SetColorMarksEnabled.
    ColorMarks::SetShown(ColorMarksEnabled());
    // MinValue stands for "never set". The current time is stored while the field still holds it,
    // and later starts keep the first time.
    if (FirstOpenTime() == StoredDateTime::MinValue()) {
        SetFirstOpenTime(CustomDateTime::CurrentTime());
    }
    // Migration reads both the older and the current records and may send count messages, so it
    // comes after the rest of the start-up work.
    MigrateData();
}

// ---- Stored values

bool DataMgr::AudioDisable() {
    return Read(AUDIO_DISABLE);
}
void DataMgr::SetAudioDisable(bool value) {
    Write(AUDIO_DISABLE, value);
}
bool DataMgr::ShakeDisable() {
    return Read(SHAKE_DISABLE);
}
void DataMgr::SetShakeDisable(bool value) {
    Write(SHAKE_DISABLE, value);
}
bool DataMgr::SwitchOf(int stored, const char* name, bool& damageLogged) {
    // Only 0 and 1 are accepted. A stored 7 reads as off and is logged once, because damageLogged
    // belongs to the caller and outlives the call; each switch has its own flag. The stored 7
    // stays in place until the setter writes a proper value.
    if (stored == 0 || stored == 1) {
        return stored == 1;
    }
    if (!damageLogged) {
        damageLogged = true;
        Log::Warning(std::string("Player data: the ") + name + " switch is stored as " + std::to_string(stored) +
                     ", which is neither on (1) nor off (0); it reads as off");
    }
    return false;
}
bool DataMgr::ColorMarksEnabled() {
    return SwitchOf(Read(COLOR_MARK), "colour mark", colorMarkDamageLogged);
}
void DataMgr::SetColorMarksEnabled(bool value) {
    // The drawing learns first, so that listeners to the change message see the new look.
    ColorMarks::SetShown(value);
    Write(COLOR_MARK, value ? 1 : 0);
}
bool DataMgr::DeadEndWarningEnabled() {
    return SwitchOf(Read(DEAD_END_WARNING), "dead-end warning", deadEndWarningDamageLogged);
}
void DataMgr::SetDeadEndWarningEnabled(bool value) {
    Write(DEAD_END_WARNING, value ? 1 : 0);
}
bool DataMgr::IsRated() {
    return Read(IS_RATED);
}
void DataMgr::SetIsRated(bool value) {
    Write(IS_RATED, value);
}
int DataMgr::RateShowCountDown() {
    return Read(RATE_SHOW_COUNT_DOWN);
}
void DataMgr::SetRateShowCountDown(int value) {
    Write(RATE_SHOW_COUNT_DOWN, value);
}

// The accessors in this group work on the older fields. Once MigrateData has stored a version
// above 0 it no longer reads them, so a change made here does not reach the current counts or
// levels.
int DataMgr::CoinNumLegacy() {
    return Read(COIN_NUM_LEGACY);
}
void DataMgr::SetCoinNumLegacy(int value) {
    Write(COIN_NUM_LEGACY, value);
}
int DataMgr::AddContainerPropNumLegacy() {
    return Read(ADD_CONTAINER_PROP_NUM_LEGACY);
}
void DataMgr::SetAddContainerPropNumLegacy(int value) {
    Write(ADD_CONTAINER_PROP_NUM_LEGACY, value);
}
int DataMgr::BackPrestepPropNumLegacy() {
    return Read(BACK_PRESTEP_PROP_NUM_LEGACY);
}
void DataMgr::SetBackPrestepPropNumLegacy(int value) {
    Write(BACK_PRESTEP_PROP_NUM_LEGACY, value);
}
int DataMgr::RemindPropNumLegacy() {
    return Read(REMIND_PROP_NUM_LEGACY);
}
void DataMgr::SetRemindPropNumLegacy(int value) {
    Write(REMIND_PROP_NUM_LEGACY, value);
}
int DataMgr::MaxCoinNumLegacy() {
    return Read(MAX_COIN_NUM_LEGACY);
}
void DataMgr::SetMaxCoinNumLegacy(int value) {
    Write(MAX_COIN_NUM_LEGACY, value);
}
// An untouched field of 0 reads as level 1, which MigrateData treats as nothing to copy.
int DataMgr::ClassicLevelLegacy() {
    return Read(CLASSIC_LEVEL_LEGACY);
}
void DataMgr::SetClassicLevelLegacy(int value) {
    Write(CLASSIC_LEVEL_LEGACY, value);
}
int DataMgr::ClassicMaxLevelLegacy() {
    return Read(CLASSIC_MAX_LEVEL_LEGACY);
}
void DataMgr::SetClassicMaxLevelLegacy(int value) {
    Write(CLASSIC_MAX_LEVEL_LEGACY, value);
}
int DataMgr::ChallengeTopLevelLegacy() {
    return Read(CHALLENGE_TOP_LEVEL_LEGACY);
}
void DataMgr::SetChallengeTopLevelLegacy(int value) {
    Write(CHALLENGE_TOP_LEVEL_LEGACY, value);
}
int DataMgr::ChallengeCurrentLevelLegacy() {
    return Read(CHALLENGE_CURRENT_LEVEL_LEGACY);
}
void DataMgr::SetChallengeCurrentLevelLegacy(int value) {
    Write(CHALLENGE_CURRENT_LEVEL_LEGACY, value);
}

// The list is the one inside the loaded Theme record. An element added in place is visible at once
// but is saved only by a later write to that record, either SetContentThemeUnlockedList or
// SetContentThemeChosenIndex.
std::vector<int>& DataMgr::ContentThemeUnlockedList() {
    return Read(CONTENT_THEME_UNLOCKED_LIST);
}
void DataMgr::SetContentThemeUnlockedList(std::vector<int> value) {
    Write(CONTENT_THEME_UNLOCKED_LIST, std::move(value));
}
int DataMgr::ContentThemeChosenIndex() {
    return Read(CONTENT_THEME_CHOSEN_INDEX);
}
void DataMgr::SetContentThemeChosenIndex(int value) {
    Write(CONTENT_THEME_CHOSEN_INDEX, value);
}

bool DataMgr::IsClassicGuideFinished() {
    return Read(IS_CLASSIC_GUIDE_FINISHED);
}
void DataMgr::SetIsClassicGuideFinished(bool value) {
    Write(IS_CLASSIC_GUIDE_FINISHED, value);
}
bool DataMgr::IsClassicPropAddUsed() {
    return Read(IS_CLASSIC_PROP_ADD_USED);
}
void DataMgr::SetIsClassicPropAddUsed(bool value) {
    Write(IS_CLASSIC_PROP_ADD_USED, value);
}
bool DataMgr::IsChallengePropAddUsed() {
    return Read(IS_CHALLENGE_PROP_ADD_USED);
}
void DataMgr::SetIsChallengePropAddUsed(bool value) {
    Write(IS_CHALLENGE_PROP_ADD_USED, value);
}
// This too is a live reference. Edits to the map are stored with the next save of ProgressData,
// whichever of its properties causes it.
std::map<int, DataMgr::DateTime>& DataMgr::ClassicTrophyDict() {
    return Read(CLASSIC_TROPHY_DICT);
}
void DataMgr::SetClassicTrophyDict(std::map<int, DateTime> value) {
    Write(CLASSIC_TROPHY_DICT, std::move(value));
}
std::map<int, DataMgr::DateTime>& DataMgr::ChallengeTrophyDict() {
    return Read(CHALLENGE_TROPHY_DICT);
}
void DataMgr::SetChallengeTrophyDict(std::map<int, DateTime> value) {
    Write(CHALLENGE_TROPHY_DICT, std::move(value));
}
DataMgr::DateTime DataMgr::FirstOpenTime() {
    return Read(FIRST_OPEN_TIME);
}
void DataMgr::SetFirstOpenTime(DateTime value) {
    Write(FIRST_OPEN_TIME, value);
}
// IncLevel sets this when the season's last level is completed, and StartChallengeSeason clears
// it.
bool DataMgr::IsChallengeLevelAllClear() {
    return Read(IS_CHALLENGE_LEVEL_ALL_CLEAR);
}
void DataMgr::SetIsChallengeLevelAllClear(bool value) {
    Write(IS_CHALLENGE_LEVEL_ALL_CLEAR, value);
}
int DataMgr::ChallengeSeasonIndex() {
    return Read(CHALLENGE_SEASON_INDEX);
}
void DataMgr::SetChallengeSeasonIndex(int value) {
    Write(CHALLENGE_SEASON_INDEX, value);
}
DataMgr::DateTime DataMgr::ChallengeSeasonEndTime() {
    return Read(CHALLENGE_SEASON_END_TIME);
}
void DataMgr::SetChallengeSeasonEndTime(DateTime value) {
    Write(CHALLENGE_SEASON_END_TIME, value);
}

Model_RemoteConfig::Datas& DataMgr::RemoteConfigDataCache() {
    Model_RemoteConfig::Datas& cache = Read(REMOTE_CONFIG_DATA_CACHE);
    // An invalid cache is replaced as a whole by a fresh Datas and saved, so readers never work
    // with its old contents. The returned reference points into the record, so
    // SetRemoteConfigDataCache changes what a caller still holding it sees.
    if (!cache.IsValid) {
        cache = Model_RemoteConfig::Datas();
        Save<RemoteConfigCache>();
    }
    return cache;
}
void DataMgr::SetRemoteConfigDataCache(const Model_RemoteConfig::Datas& value) {
    Write(REMOTE_CONFIG_DATA_CACHE, value);
}

int DataMgr::SensitiveVersion() {
    return Read(SENSITIVE_VERSION);
}
void DataMgr::SetSensitiveVersion(int value) {
    Write(SENSITIVE_VERSION, value);
}
int DataMgr::ChallengeTopLevel() {
    return Read(CHALLENGE_TOP_LEVEL);
}
void DataMgr::SetChallengeTopLevel(int value) {
    Write(CHALLENGE_TOP_LEVEL, value);
}
int DataMgr::ChallengeCurrentLevel() {
    return Read(CHALLENGE_CURRENT_LEVEL);
}
void DataMgr::SetChallengeCurrentLevel(int value) {
    Write(CHALLENGE_CURRENT_LEVEL, value);
}
int DataMgr::ClassicLevel() {
    return Read(CLASSIC_LEVEL);
}
void DataMgr::SetClassicLevel(int value) {
    Write(CLASSIC_LEVEL, value);
}
int DataMgr::ClassicMaxLevel() {
    return Read(CLASSIC_MAX_LEVEL);
}
void DataMgr::SetClassicMaxLevel(int value) {
    Write(CLASSIC_MAX_LEVEL, value);
}
int DataMgr::CoinNum() {
    return Read(COIN_NUM);
}
// Stores the number as given: it applies no bounds and does not raise MaxCoinNum, which has its
// own setter.
void DataMgr::SetCoinNum(int value) {
    Write(COIN_NUM, value);
}
int DataMgr::AddContainerPropNum() {
    return Read(ADD_CONTAINER_PROP_NUM);
}
void DataMgr::SetAddContainerPropNum(int value) {
    Write(ADD_CONTAINER_PROP_NUM, value);
}
int DataMgr::BackPrestepPropNum() {
    return Read(BACK_PRESTEP_PROP_NUM);
}
void DataMgr::SetBackPrestepPropNum(int value) {
    Write(BACK_PRESTEP_PROP_NUM, value);
}
int DataMgr::RemindPropNum() {
    return Read(REMIND_PROP_NUM);
}
void DataMgr::SetRemindPropNum(int value) {
    Write(REMIND_PROP_NUM, value);
}
int DataMgr::MaxCoinNum() {
    return Read(MAX_COIN_NUM);
}
void DataMgr::SetMaxCoinNum(int value) {
    Write(MAX_COIN_NUM, value);
}

// ---- Player data operations

void DataMgr::MigrateData() {
    ProtectedPrefs& sealed = ProtectedPrefsMgr::Prefs();
    PlainPrefs& plain = PlainPrefsMgr::Prefs();
    // Has to be read before any branch below calls MarkMigrated, since both hadStore and the
    // handling of a migrated save depend on what earlier starts left.
    const bool migratedBefore = plain.GetInt(MIGRATED_KEY) > 0;
    const bool hadStore = HadProtectedStore(sealed, migratedBefore);
    // Reporting comes before the first return, so every outcome of the migration has its warnings
    // logged.
    ReportStores(sealed, plain, hadStore || SensitiveVersion() > 0);
    // From here there are four outcomes: already migrated, store not writable, protected store
    // lost, or a first migration. The order matters, because a valid version settles the question
    // before the signs of an earlier store are looked at.
    if (SensitiveVersion() > 0) {
        if (!migratedBefore) {
            // A save migrated before the plain store kept the mark: it gets it now, and its
            // protected values are written anew, so that they carry write generations from here.
            Save<Sensitive>();
            MarkMigrated(plain);
        }
        return;
    }
    // Copying now would show coins and levels that are gone at the next start. The version stays
    // as it is, so a later start with a writable store can still decide on the migration.
    if (!sealed.CanWrite()) {
        Log::Warning("Player data: the older values in " + plain.DatabasePath().string() +
                     " are not looked at in this run: nothing can be saved in " +
                     sealed.DatabasePath().string());
        return;
    }
    Sensitive& sensitive = Info<Sensitive>();
    if (hadStore) {
        // What is lost is lost: the older plain values are no way back to it, or every loss of
        // the protected store would pay out whatever the plain file was edited to say.
        Log::Warning("Player data: this install kept its coins, props and levels in " +
                     sealed.DatabasePath().string() + "; the older values in " +
                     plain.DatabasePath().string() + " are not migrated again");
        // Only the version changes; counts and levels stay as they were loaded. The next start
        // then finds a version above 0 and returns early instead of coming through here again.
        sensitive.version = SENSITIVE_DATE_VERSION;
        Save<Sensitive>();
        MarkMigrated(plain);
        return;
    }
    // Everything is copied into the record in memory and stored in one save together with the
    // new version, so an interrupted start either migrated all of it or none (and retries). The
    // plain store's mark comes after: a start interrupted between the two finds the version.
    const auto copyLevel = [&sensitive](auto legacy, StoredLevel<Sensitive> current) {
        // The legacy parameter is auto because the older levels come from two record types. Level
        // 1 is what an untouched field reads as, so only higher levels are copied: a stored 4
        // reads as 5 and goes into the new record as 4 again.
        if (const int level = Read(legacy); level > 1) {
            // Assigned directly, not through Write, because Write would save the record after each
            // value and break the single save.
            sensitive.*current.member = LevelToStored(level);
        }
    };
    copyLevel(CHALLENGE_TOP_LEVEL_LEGACY, CHALLENGE_TOP_LEVEL);
    copyLevel(CHALLENGE_CURRENT_LEVEL_LEGACY, CHALLENGE_CURRENT_LEVEL);
    copyLevel(CLASSIC_LEVEL_LEGACY, CLASSIC_LEVEL);
    copyLevel(CLASSIC_MAX_LEVEL_LEGACY, CLASSIC_MAX_LEVEL);

    // Each copied count announces what a write of its property would, after the save.
    std::vector<const std::string*> messages;
    const auto copyCount = [&sensitive, &messages](StoredField<Store, int> legacy,
                                                   StoredField<Sensitive, int> current) {
        // Zero and negative counts are skipped, so the field keeps what the record was loaded with
        // and no message is queued for it.
        if (const int count = Read(legacy); count > 0) {
            sensitive.*current.member = count;
            if (current.message != nullptr) {
                messages.push_back(current.message);
            }
        }
    };
    // With older values of 500 maximum coins, 120 coins, 0 add-container props, 3 back-step props
    // and 0 hints, three fields are set. Two messages are queued: one for the coins and one for
    // the prop count. The maximum is copied silently.
    copyCount(MAX_COIN_NUM_LEGACY, MAX_COIN_NUM);
    copyCount(COIN_NUM_LEGACY, COIN_NUM);
    copyCount(ADD_CONTAINER_PROP_NUM_LEGACY, ADD_CONTAINER_PROP_NUM);
    copyCount(BACK_PRESTEP_PROP_NUM_LEGACY, BACK_PRESTEP_PROP_NUM);
    copyCount(REMIND_PROP_NUM_LEGACY, REMIND_PROP_NUM);

    // The version has to be in the record before the save. Without it the next start would not
    // know that the values were copied.
    sensitive.version = SENSITIVE_DATE_VERSION;
    Save<Sensitive>();
    MarkMigrated(plain);
    // Sent last, so a listener sees the complete migrated record, and a write it makes in response
    // cannot save a half-copied one.
    for (const std::string* message : messages) {
        Send(*message);
    }
}

// Zero is accepted as a real setting; only negative numbers fall back. With a built-in 10, a
// remote -5 gives 10 and a warning, while a remote 0 gives 0. The key is used only in the warning
// text.
int DataMgr::RemoteIntOrDefault(const char* key, int remote, int builtIn) {
    if (remote < 0) {
        Log::Warning(std::string("Remote config ") + key + " = " + std::to_string(remote) +
                     " would be negative; using the built-in " + std::to_string(builtIn));
        return builtIn;
    }
    return remote;
}

void DataMgr::InitNewPlayerData() {
    // The count does not change, but the write still saves the record and sends
    // ON_COIN_NUM_CHANGED.
    SetCoinNum(CoinNum());
    const Model_RemoteConfig::Datas& config = RemoteConfigDataCache();
    const Model_RemoteConfig::Datas& builtIn = remoteConfigDefualtData;
    // The starting props are added to what is there, not set, so a second call would grant them
    // again: a count of 1 with tube_init_num 2 becomes 3, then 5. The sum saturates, so a very
    // large setting cannot turn the count negative. Each of the three writes saves and announces
    // separately.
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
    // The guide's level is a member of this object and is not written to a store, whereas the
    // other two modes read saved levels.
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
        // Classic mode answers with its current level, not with ClassicMaxLevel. The guide has no
        // top level of its own and falls through to 1.
        case GameMode::CLASSIC:
            return ClassicLevel();
        case GameMode::GUIDE:
            break;
    }
    return 1;
}

void DataMgr::SetLevel(int level) {
    // The level-set popup takes typed numbers, so anything outside the mode's levels is brought
    // into range.
    const int clamped = ProgressionRules::ClampLevel(mode, level);
    // The range depends on the current mode, so the mode has to be set before this is called.
    if (clamped != level) {
        Log::Warning("Level " + std::to_string(level) + " is out of range; setting " +
                     std::to_string(clamped));
    }
    switch (mode) {
        case GameMode::CHALLENGE:
            // This moves the current level only. ChallengeTopLevel is left alone here; IncLevel is
            // where it rises with play.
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
            // At the end of the season the level number stays where it is and the flag records the
            // completion.
            if (ProgressionRules::IsSeasonCompletedBy(current)) {
                SetIsChallengeLevelAllClear(true);
            } else {
                SetChallengeCurrentLevel(current + 1);
                // The top level never goes down here. Replaying level 3 with a top of 20 gives
                // current 4 and top 20; completing level 20 gives 21 for both.
                if (ChallengeTopLevel() < current + 1) {
                    SetChallengeTopLevel(current + 1);
                }
            }
            break;
        }
        case GameMode::CLASSIC:
            SetClassicLevel(ProgressionRules::NextLevel(ClassicLevel()));
            break;
        case GameMode::GUIDE:
            guideLevel = ProgressionRules::NextLevel(guideLevel);
            break;
    }
    // Sent in every mode and after the writes, so listeners read the new level. It is also sent
    // when a season has just been completed and the number did not move.
    Send(Model_Message::Data::ON_LEVEL_INCREMENT);
}

// ---- Seasons

void DataMgr::StartChallengeSeason(int seasonIndex) {
    // The level first, then the season fields in one save: an interrupted start leaves the old
    // season ended and offers the next one again, never a half-started season.
    SetChallengeCurrentLevel(1);
    // Set through the record because each property setter would save on its own and allow a state
    // between the three. ChallengeTopLevel is not touched, so it carries over from season to
    // season.
    ProgressData& progress = Info<ProgressData>();
    progress.challengeSeasonIndex = seasonIndex;
    progress.challengeSeasonEndTime = ProgressionRules::ChallengeSeasonEndTime(CustomDateTime::CurrentTime());
    progress.isChallengeLevelAllClear = false;
    Save<ProgressData>();
}

void DataMgr::InitChallengeSeason() {
    StartChallengeSeason(1);
}

void DataMgr::IncChallengeSeason() {
    // The old index is read before StartChallengeSeason overwrites it. At the largest int it stays
    // there instead of wrapping to a negative season.
    StartChallengeSeason(SaturatingAdd(ChallengeSeasonIndex(), 1));
}

bool DataMgr::IsChallengeSeasonOver() {
    // Worked out from the stored end time and the clock at each call, so the answer can change
    // without any write.
    return ProgressionRules::IsChallengeSeasonOver(ChallengeSeasonEndTime(), CustomDateTime::CurrentTime());
}

// ---- Configuration of the run

void DataMgr::InitGameConfig() {
    // The numbers are copied into members here, so a configuration stored later through
    // SetRemoteConfigDataCache takes effect only when this runs again.
    const Model_RemoteConfig::Datas& config = RemoteConfigDataCache();
    const Model_RemoteConfig::Datas& builtIn = remoteConfigDefualtData;
    levelPassBaseCoin =
        RemoteIntOrDefault("win_coins_range", config.win_coins_range, builtIn.win_coins_range);
    skipPrice = RemoteIntOrDefault("skip_price", config.skip_price, builtIn.skip_price);
    // The whole map is replaced, so no price from an earlier configuration is left behind.
    propValueDict = {
        {PropButtonType::ADD_CONTAINER,
         RemoteIntOrDefault("tube_part_price", config.tube_part_price, builtIn.tube_part_price)},
        {PropButtonType::BACK_PRESTEP,
         RemoteIntOrDefault("undo_price", config.undo_price, builtIn.undo_price)},
        {PropButtonType::REMIND_NEXT,
         RemoteIntOrDefault("hint_price", config.hint_price, builtIn.hint_price)},
    };
    // The mode is passed along with freq and amp, so the two modes get separate maps even when
    // their settings are equal.
    classicLevelHashMap = ProgressionRules::LevelHashMap(GameMode::CLASSIC, config.classic_hard_level_freq,
                                                         config.classic_hard_level_amp);
    challengeLevelHashMap = ProgressionRules::LevelHashMap(
        GameMode::CHALLENGE, config.challenge_hard_level_freq, config.challenge_hard_level_amp);
    levelWinCoinCfgList = {
        LevelWinCoinConfig(config.win_coins_reward_range_small_cfg),
        LevelWinCoinConfig(config.win_coins_reward_range_big_cfg),
        LevelWinCoinConfig(config.win_coins_reward_range_huge_cfg),
    };
}

std::vector<int> DataMgr::GenerateGameList(int freq, int amp, int maxCount) {
    return ProgressionRules::GenerateGameList(freq, amp, maxCount);
}

int DataMgr::GetLevelWinBaseCoin(std::mt19937& random) {
    // Needs InitGameConfig to have run, since that fills the list and the base amount. The result
    // also depends on the coins held at the moment, and the generator is taken by reference, so a
    // call may advance the caller's sequence.
    return ProgressionRules::LevelWinBaseCoin(levelWinCoinCfgList, CoinNum(), levelPassBaseCoin, random);
}

// ---- Themes

bool DataMgr::TryGetExpTheme(ThemeType& expTheme) {
    // The output is written in every case: when the result is false, expTheme holds NULL_ and not
    // what the caller had put there.
    expTheme = ProgressionRules::GetExpTheme(mode, GetLevel(), ContentThemeUnlockedList());
    return expTheme != ThemeType::NULL_;
}

DataMgr::ThemeType DataMgr::GetContentTheme() {
    // The first rule that applies wins: peek display, then a trial theme for the current level,
    // then the player's choice, then the default. A trial theme therefore hides the chosen one
    // without changing the saved index.
    if (isContainerOnlyShowPeek) {
        return ThemeType::TYPE_1;
    }
    ThemeType expTheme = ThemeType::NULL_;
    if (TryGetExpTheme(expTheme)) {
        return expTheme;
    }
    const int chosenIndex = ContentThemeChosenIndex();
    if (const std::optional<ThemeType> chosen = ProgressionRules::ChosenTheme(chosenIndex)) {
        return *chosen;
    }
    // The saved index is not corrected, so this warning comes again each time this point is
    // reached until a valid theme is chosen.
    Log::Warning("Saved theme index " + std::to_string(chosenIndex) + " names no theme; drawing the default");
    return ThemeType::TYPE_1;
}

bool DataMgr::IsUsingExpTheme() {
    // Judges the usingContentTheme member, not a fresh result of GetContentTheme, so the answer is
    // only as current as that member.
    return ProgressionRules::IsExpTheme(usingContentTheme, ContentThemeUnlockedList());
}

// ---- Rating prompt

bool DataMgr::AddAndCheckRateProgress() {
    // Once the player has rated, nothing is counted any more and the prompt is not offered again.
    if (IsRated()) {
        return false;
    }
    // When the prompt is due the counter is neither advanced nor reset here. Further calls keep
    // returning true until the caller changes the counter or sets IsRated.
    if (ProgressionRules::IsRatePromptDue(RateShowCountDown())) {
        return true;
    }
    // Despite its name the counter goes up by one for each call that is not yet due, and it is
    // saved each time, so progress carries over between runs.
    SetRateShowCountDown(RateShowCountDown() + 1);
    return false;
}

// ---- Add-container prop memory

bool DataMgr::GetAddContainerPropUsedState() {
    // Each of the two real modes remembers its use separately and in the store, so switching modes
    // does not mix them up. The guide keeps no memory and reads as unused.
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
        // Setting the state in the guide is ignored, which matches the getter's fixed false there.
        case GameMode::GUIDE:
            break;
    }
}

// ---- Trophies

int DataMgr::GetClassicTrophyLevel(int index) {
    // Depends on the index alone; no stored trophy is read or changed.
    return ProgressionRules::ClassicTrophyLevel(index);
}
