// Fuzz target: a fetched remote-configuration body, its values in every reading, then the game's
// use of them: activation against the game's defaults, the record refreshed from the service and
// brought into range, and the coin bands and level orders made from it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/Model_RemoteConfig.h"
#include "game/ProgressionRules.h"
#include "game/RemoteConfigCtrl.h"
#include "platform/remoteconfig/LocalRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigValueStore.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool adUnits = [] {
        Model_RemoteConfig::Datas::SetDefaultAdUnits("4508c2ee37c0f27c", "3bbeebedc3911b51");
        return true;
    }();
    (void)adUnits;
    const std::optional<RemoteConfigValueStore::ValueMap> values =
        LocalRemoteConfigService::ParseBody(std::string(FuzzInput::Text(data, size)));
    if (!values) {
        return 0;
    }
    for (const auto& [key, value] : *values) {
        (void)value.AsBoolean();
        (void)value.AsLong();
        (void)value.AsDouble();
        (void)value.AsString();
        (void)value.ToJson();
        for (RemoteConfigValue::Kind kind : {RemoteConfigValue::Kind::BOOLEAN, RemoteConfigValue::Kind::INTEGER,
                                             RemoteConfigValue::Kind::DOUBLE, RemoteConfigValue::Kind::STRING}) {
            (void)value.AsKind(kind);
        }
    }

    const Model_RemoteConfig::Datas builtIn;
    RemoteConfigValueStore store;
    store.SetDefaults(RemoteConfigCtrl::ToServiceDefaults(builtIn.GetDataDict()));
    // Once as the set kept from an earlier run, once as a fresh fetch.
    store.SetActive(*values);
    store.SetFetched(*values);
    store.Activate();

    Model_RemoteConfig::Datas config;
    config.RefreshDataFromRemoteConfig(store);
    config.BringIntoRange(builtIn);
    (void)config.GetAllValueStr();

    const std::vector<ProgressionRules::LevelWinCoinConfig> bands = {
        ProgressionRules::LevelWinCoinConfig(config.win_coins_reward_range_small_cfg),
        ProgressionRules::LevelWinCoinConfig(config.win_coins_reward_range_big_cfg),
        ProgressionRules::LevelWinCoinConfig(config.win_coins_reward_range_huge_cfg),
    };
    std::mt19937 random(7);
    for (const ProgressionRules::LevelWinCoinConfig& band : bands) {
        (void)ProgressionRules::LevelWinBaseCoin(bands, band.StartLevel(), config.win_coins_range, random);
        (void)ProgressionRules::LevelWinBaseCoin(bands, band.EndLevel(), config.win_coins_range, random);
    }
    (void)ProgressionRules::LevelHashMap(Model_Sort::GameMode::CLASSIC, config.classic_hard_level_freq,
                                         config.classic_hard_level_amp);
    (void)ProgressionRules::LevelHashMap(Model_Sort::GameMode::CHALLENGE, config.challenge_hard_level_freq,
                                         config.challenge_hard_level_amp);
    return 0;
}
