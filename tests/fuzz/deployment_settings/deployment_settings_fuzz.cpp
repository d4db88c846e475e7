// Fuzz target: a deployment settings file, alone and over the shipped one as the user folder's
// copy lies over it, then read by each part of the game that takes settings from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DeploymentSettings.h"
#include "platform/ads/LocalAdMediationService.h"
#include "services/Model_Attribution.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void ReadAll(const DeploymentSettings& settings) {
    for (const std::string& key : settings.Keys()) {
        (void)settings.GetString(key);
        (void)settings.GetTable(key);
    }
    (void)settings.RemoteConfigUrl();
    (void)settings.StorePageUrl();
    (void)LocalAdMediationService::Options::FromSettings(settings);
    Model_Attribution::LoadTokens(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file =
        FuzzInput::WriteScratch(DeploymentSettings::FILE_NAME, FuzzInput::Text(data, size));
    ReadAll(DeploymentSettings::LoadFiles({file}));
    ReadAll(DeploymentSettings::LoadFiles({POURLUME_DEFAULT_DATA_DIR "/Settings/Deployment.json", file}));
    return 0;
}
