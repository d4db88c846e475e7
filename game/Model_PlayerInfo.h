// The player records: what the game remembers between runs, one small record per concern, each
// loaded once and kept in memory for the whole run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/CustomDateTime.h"
#include "framework/Singleton.h"
#include "game/Model_RemoteConfig.h"
#include "game/RecordField.h"
#include "game/StoredDateTime.h"

// Field order is declaration order and is also the order of writing. Levels are stored minus 1,
// so that a value never written (read as 0) means level 1.
class Model_PlayerInfo : public Singleton<Model_PlayerInfo> {
public:
    // Older versions kept the levels here; now only the add-container flags are live.
    struct Level {
        int classicLevel = 0;    // read only by migration
        int challengeLevel = 0;  // never read or changed
        int maxLevel = 0;        // read only by migration
        bool classicPropAddUsed = false;
        bool challengePropAddUsed = false;

        static constexpr auto Fields() {
            return std::make_tuple(
                Field("classicLevel", &Level::classicLevel), Field("challengeLevel", &Level::challengeLevel),
                Field("maxLevel", &Level::maxLevel), Field("classicPropAddUsed", &Level::classicPropAddUsed),
                Field("challengePropAddUsed", &Level::challengePropAddUsed));
        }
    };

    // Older versions kept coins and props here; read only by migration.
    struct Store {
        int coinNum = 0;
        int propAddNum = 0;
        int propBackNum = 0;
        int propRemindNum = 0;
        int maxCoinNum = 0;

        static constexpr auto Fields() {
            return std::make_tuple(Field("coinNum", &Store::coinNum), Field("propAddNum", &Store::propAddNum),
                                   Field("propBackNum", &Store::propBackNum),
                                   Field("propRemindNum", &Store::propRemindNum),
                                   Field("maxCoinNum", &Store::maxCoinNum));
        }
    };

    // Theme indices are the theme type minus 1.
    struct Theme {
        std::vector<int> contentUnlockedList;
        int contentChosenIndex = 0;

        static constexpr auto Fields() {
            return std::make_tuple(Field("contentUnlockedList", &Theme::contentUnlockedList),
                                   Field("contentChosenIndex", &Theme::contentChosenIndex));
        }
    };

    struct Setting {
        bool audioDisable = false;
        bool shakeDisable = false;

        static constexpr auto Fields() {
            return std::make_tuple(Field("audioDisable", &Setting::audioDisable),
                                   Field("shakeDisable", &Setting::shakeDisable));
        }
    };

    // The two helping switches, each its own record so that adding them changed no stored key. A
    // switch is kept as the number 1 (on) or 0 (off); any other number is damage and reads as off.
    struct ColorMark {
        int enabled = 0;

        static constexpr auto Fields() { return std::make_tuple(Field("enabled", &ColorMark::enabled)); }
    };
    struct DeadEndWarning {
        int enabled = 0;

        static constexpr auto Fields() { return std::make_tuple(Field("enabled", &DeadEndWarning::enabled)); }
    };

    struct ProgressData {
        bool isClassicGuideFinished = false;
        bool isChallengeLevelAllClearFirst = false;  // never read or changed
        bool isChallengeLevelAllClear = false;
        int challengeTopLevel = 0;      // read only by migration
        int challengeCurrentLevel = 0;  // read only by migration
        CustomDateTime::DateTime firstOpenTime = StoredDateTime::MinValue();
        int challengeSeasonIndex = 0;  // from 1; 0 before the first season
        CustomDateTime::DateTime challengeSeasonEndTime = StoredDateTime::MinValue();
        std::map<int, CustomDateTime::DateTime> challengeTrophyDict;  // season index -> collected
        std::map<int, CustomDateTime::DateTime> classicTrophyDict;    // trophy -> collected

        static constexpr auto Fields() {
            return std::make_tuple(
                Field("isClassicGuideFinished", &ProgressData::isClassicGuideFinished),
                Field("isChallengeLevelAllClearFirst", &ProgressData::isChallengeLevelAllClearFirst),
                Field("isChallengeLevelAllClear", &ProgressData::isChallengeLevelAllClear),
                Field("challengeTopLevel", &ProgressData::challengeTopLevel),
                Field("challengeCurrentLevel", &ProgressData::challengeCurrentLevel),
                Field("firstOpenTime", &ProgressData::firstOpenTime),
                Field("challengeSeasonIndex", &ProgressData::challengeSeasonIndex),
                Field("challengeSeasonEndTime", &ProgressData::challengeSeasonEndTime),
                Field("challengeTrophyDict", &ProgressData::challengeTrophyDict),
                Field("classicTrophyDict", &ProgressData::classicTrophyDict));
        }
    };

    struct Rate {
        bool isRated = false;
        int rateShowCountDown = 0;  // level wins counted towards the next prompt

        static constexpr auto Fields() {
            return std::make_tuple(Field("isRated", &Rate::isRated),
                                   Field("rateShowCountDown", &Rate::rateShowCountDown));
        }
    };

    // The last remote configuration applied, stored field by field as a nested record.
    struct RemoteConfigCache {
        Model_RemoteConfig::Datas Datas;

        static constexpr auto Fields() { return std::make_tuple(Field("Datas", &RemoteConfigCache::Datas)); }
    };

    // Kept in the tamper-resistant store.
    struct Sensitive {
        int version = 0;  // 0: migration has not run yet
        int challengeTopLevel = 0;
        int challengeCurrentLevel = 0;
        int classicLevel = 0;
        int classicMaxLevel = 0;
        int coinNum = 0;
        int propAddNum = 0;
        int propBackNum = 0;
        int propRemindNum = 0;
        int maxCoinNum = 0;

        static constexpr auto Fields() {
            return std::make_tuple(
                Field("version", &Sensitive::version),
                Field("challengeTopLevel", &Sensitive::challengeTopLevel),
                Field("challengeCurrentLevel", &Sensitive::challengeCurrentLevel),
                Field("classicLevel", &Sensitive::classicLevel),
                Field("classicMaxLevel", &Sensitive::classicMaxLevel), Field("coinNum", &Sensitive::coinNum),
                Field("propAddNum", &Sensitive::propAddNum), Field("propBackNum", &Sensitive::propBackNum),
                Field("propRemindNum", &Sensitive::propRemindNum),
                Field("maxCoinNum", &Sensitive::maxCoinNum));
        }
    };

    // One loaded record. `data` is owned here for the whole run and every GetInfo hands out this
    // same object, so a change through any reference is seen by all readers.
    class InfoCtrl {
    public:
        // Loads the record of class T from the store chosen by `isProtected` at once.
        template <class T>
        InfoCtrl(std::type_identity<T>, std::string name, bool isProtected);

        // Writes every field of `data` to its store and commits them together.
        void Save() const { save(*this); }

        std::type_index type;
        std::string name;
        std::shared_ptr<void> data;
        bool isProtected;

    private:
        void (*save)(const InfoCtrl&);
    };

    // Loads every record anew from the stores of the current user folder, in this order: Level,
    // Theme, Setting, Store, ProgressData, Rate, ColorMark, DeadEndWarning, RemoteConfigCache
    // (plain), Sensitive (protected).
    void Init();

    // The loaded record of class T; nullptr when T is not a registered record.
    template <class T>
    T* GetInfo() {
        const auto it = infoDict.find(std::type_index(typeid(T)));
        return it == infoDict.end() ? nullptr : static_cast<T*>(it->second.data.get());
    }

    // Saves the record of class T with all its fields; nothing when T is not registered.
    template <class T>
    void Save() {
        const auto it = infoDict.find(std::type_index(typeid(T)));
        if (it != infoDict.end()) {
            it->second.Save();
        }
    }

    std::unordered_map<std::type_index, InfoCtrl> infoDict;

private:
    friend class Singleton<Model_PlayerInfo>;
    Model_PlayerInfo() = default;

    template <class T>
    void Register(bool isProtected);
};
