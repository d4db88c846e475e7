// The game's tunable values (prices, rewards, initial props, level reordering, switches) with
// their built-in defaults, and whether this run's remote fetch has completed.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "framework/Singleton.h"
#include "game/RecordField.h"

// What the record reads from the remote-configuration service: the active value of a key in each
// of its readings. Any service (the real one, a test fake) with these four getters will do.
template <class S>
concept RemoteConfigValueSource = requires(const S& service, const std::string& key) {
    { service.GetBoolean(key) } -> std::convertible_to<bool>;
    { service.GetLong(key) } -> std::convertible_to<std::int64_t>;
    { service.GetDouble(key) } -> std::convertible_to<double>;
    { service.GetString(key) } -> std::convertible_to<std::string>;
};

class Model_RemoteConfig : public Singleton<Model_RemoteConfig> {
public:
    // One field per configuration key; the field name is the key. The order of the members and
    // of Fields() is the order the keys are handed to the service and stored in the save.
    struct Datas {
        // A cached copy reading false here (never stored, or switched off remotely) is replaced
        // by the defaults on its next read.
        bool IsValid = true;
        float LoadingMaxDuration = 5.0f;  // seconds
        bool IsLevelWinLotteryEnable = true;
        bool IsChallengeModeDefault = true;
        bool IsLocalizationEnable = false;
        bool allow_cheat_button = false;
        // Rewarded-ad unit ids (16 hexadecimal digits); their built-in values are the deployment
        // settings of the same names.
        std::string RV_android_1;
        std::string RV_android_2;
        // Coin reward bands, "min-max-start-end" (an empty string is no band).
        std::string win_coins_reward_range_small_cfg;
        std::string win_coins_reward_range_big_cfg;
        std::string win_coins_reward_range_huge_cfg;
        int win_coins_range = 25;
        int undo_price = 100;
        int tube_part_price = 100;
        int hint_price = 100;
        int skip_price = 200;
        int undo_init_num = 3;
        int tube_init_num = 1;
        int hint_init_num = 2;
        // Level reordering, off unless both of a mode are above 0.
        int classic_hard_level_freq = 0;
        int classic_hard_level_amp = 0;
        int challenge_hard_level_freq = 0;
        int challenge_hard_level_amp = 0;

        // A value of one key as the service takes it for its defaults.
        using Value = std::variant<bool, int, float, std::string>;
        // Key -> value, in declaration order.
        using DataDict = std::vector<std::pair<std::string, Value>>;

        Datas();

        static constexpr auto Fields() {
            return std::make_tuple(
                Field("IsValid", &Datas::IsValid), Field("LoadingMaxDuration", &Datas::LoadingMaxDuration),
                Field("IsLevelWinLotteryEnable", &Datas::IsLevelWinLotteryEnable),
                Field("IsChallengeModeDefault", &Datas::IsChallengeModeDefault),
                Field("IsLocalizationEnable", &Datas::IsLocalizationEnable),
                Field("allow_cheat_button", &Datas::allow_cheat_button),
                Field("RV_android_1", &Datas::RV_android_1), Field("RV_android_2", &Datas::RV_android_2),
                Field("win_coins_reward_range_small_cfg", &Datas::win_coins_reward_range_small_cfg),
                Field("win_coins_reward_range_big_cfg", &Datas::win_coins_reward_range_big_cfg),
                Field("win_coins_reward_range_huge_cfg", &Datas::win_coins_reward_range_huge_cfg),
                Field("win_coins_range", &Datas::win_coins_range), Field("undo_price", &Datas::undo_price),
                Field("tube_part_price", &Datas::tube_part_price), Field("hint_price", &Datas::hint_price),
                Field("skip_price", &Datas::skip_price), Field("undo_init_num", &Datas::undo_init_num),
                Field("tube_init_num", &Datas::tube_init_num), Field("hint_init_num", &Datas::hint_init_num),
                Field("classic_hard_level_freq", &Datas::classic_hard_level_freq),
                Field("classic_hard_level_amp", &Datas::classic_hard_level_amp),
                Field("challenge_hard_level_freq", &Datas::challenge_hard_level_freq),
                Field("challenge_hard_level_amp", &Datas::challenge_hard_level_amp));
        }

        // Every field by name with its current value, in declaration order.
        DataDict GetDataDict() const;

        // The field named `name` when its type is exactly T; otherwise T's empty value.
        template <class T>
        T GetDataFromName(const std::string& name) const {
            T found{};
            ForEachField<Datas>([&](const auto& field) {
                using FieldType = typename std::decay_t<decltype(field)>::Type;
                if constexpr (std::is_same_v<FieldType, T>) {
                    if (name == field.name) {
                        found = field.Of(*this);
                    }
                }
            });
            return found;
        }

        // Overwrites every field with the service's active value of its key: booleans and
        // strings as read, integers and doubles when in their key's range (every integer key is
        // a price, count or frequency from 0 to 2^31 - 1; the loading time runs from 0 to
        // MAX_LOADING_DURATION seconds), doubles rounded to single precision. A value out of its
        // range is refused where it enters: the field keeps its last good value and the refusal
        // is logged once per key and value.
        template <RemoteConfigValueSource S>
        void RefreshDataFromRemoteConfig(const S& service) {
            ForEachField<Datas>([&](const auto& field) {
                using FieldType = typename std::decay_t<decltype(field)>::Type;
                const std::string key = field.name;
                if constexpr (std::is_same_v<FieldType, bool>) {
                    field.Of(*this) = static_cast<bool>(service.GetBoolean(key));
                } else if constexpr (std::is_same_v<FieldType, int>) {
                    SetIntFromRemote(key, static_cast<std::int64_t>(service.GetLong(key)), field.Of(*this));
                } else if constexpr (std::is_same_v<FieldType, float>) {
                    SetFloatFromRemote(key, static_cast<double>(service.GetDouble(key)), field.Of(*this));
                } else if constexpr (std::is_same_v<FieldType, std::string>) {
                    field.Of(*this) = std::string(service.GetString(key));
                }
            });
        }

        // Puts `builtIn`'s value in every number field outside its key's range (the ranges of
        // RefreshDataFromRemoteConfig), logging each once per key and value; true when any was.
        // For a copy read from a save, which an older version or a hand may have written.
        bool BringIntoRange(const Datas& builtIn);

        // "key : value" and a line break per field, for diagnostics.
        std::string GetAllValueStr() const;

        // Replaces the built-in RV_android_1 and RV_android_2 of every Datas made afterwards
        // (otherwise read once from the deployment settings; empty there: that unit stays off).
        static void SetDefaultAdUnits(std::string unit1, std::string unit2);

        bool operator==(const Datas&) const = default;

        // The longest loading screen a remote value may ask for (the only float key).
        static constexpr float MAX_LOADING_DURATION = 60.0f;

    private:
        static bool InRange(int value) { return value >= 0; }
        static bool InRange(float value) { return value >= 0.0f && value <= MAX_LOADING_DURATION; }
        static void SetIntFromRemote(const std::string& key, std::int64_t value, int& target);
        static void SetFloatFromRemote(const std::string& key, double value, float& target);
    };

    bool IsFetched() const { return isFetched; }
    void SetIsFetched(bool value) { isFetched = value; }

    // A fetch of this run has completed and been activated; false at the start of every run.
    bool isFetched = false;

private:
    friend class Singleton<Model_RemoteConfig>;
    Model_RemoteConfig() = default;
};
