// The fake is shared by the commands and the service slot; the commands only change its answers.
#include "app/ScriptAdCommands.h"

#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/FakeAdMediationService.h"
#include "services/Base_AdCtrl.h"
#include "services/HouseAdPresenter.h"
#include "services/Model_Ad.h"

namespace {

// Adds the `ad` command and the "ads" state section. With scripted ads, Install sets up one fake
// as the default mediation service and gives the command a share in it, so a command changes what
// the service answers from then on. The state is read from Model_Ad and HouseAdPresenter, not from
// the fake, so it shows what the game made of those answers.
nlohmann::json AdsState() {
    Model_Ad* model = Model_Ad::Instance();
    nlohmann::json units = nlohmann::json::array();
    const auto group = model->adCtrlDict.find(Model_Ad::AdType::REWARDED);
    if (group != model->adCtrlDict.end()) {
        // The units are made in the order of the configuration.
        for (std::size_t i = 0; i < group->second.AdCtrls.size(); ++i) {
            const std::shared_ptr<Base_AdCtrl>& ctrl = group->second.AdCtrls[i];
            // A unit past the end of the configuration list gets an empty key instead of an index
            // out of range.
            units.push_back(
                {{"key", i < Model_Ad::AD_CONFIGS.size() ? Model_Ad::AD_CONFIGS[i].remoteConfigKey : ""},
                 {"loaded", ctrl->CanShow()},
                 {"loadFailed", ctrl->IsLoadFailed},
                 {"retries", ctrl->RetryTimes}});
        }
    }
    nlohmann::json task = nullptr;
    if (model->finishTask) {
        task = {{"type", Model_Ad::TypeName(model->finishTask->adType)},
                {"event", Model_Ad::EventName(model->finishTask->adEvent)}};
    }
    return {{"units", units}, {"finishTask", task}, {"houseAd", HouseAdPresenter::IsCardShown()}};
}

}  // namespace

// Reads the first word of each line with std::quoted, as the runner does, so both forms, ad and
// "ad", count, while "# ad earn" and "ads" do not.
bool ScriptAdCommands::UsesAdCommands(const std::string& scriptText) {
    std::istringstream lines(scriptText);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (words >> std::quoted(first) && first == "ad") {
            return true;
        }
    }
    return false;
}

void ScriptAdCommands::Install(ScriptRunner& runner, bool scriptedAds) {
    std::shared_ptr<FakeAdMediationService> fake;
    if (scriptedAds) {
        fake = std::make_shared<FakeAdMediationService>();
        AdMediationService::SetDefaultInstance(fake);
    }
    // The command is registered even without a fake; it then fails with the error below on every
    // use. The captured pointer keeps the fake alive as long as the command.
    runner.AddCommand("ad", [fake](const std::vector<std::string>& args, std::string& error) {
        using Answer = FakeAdMediationService::ShowAnswer;
        const std::string word = args.size() == 1 ? args[0] : "";
        if (fake == nullptr || (word != "earn" && word != "close" && word != "fail" && word != "none")) {
            error = "ad takes one of earn, close, fail, none";
            return false;
        }
        // "none" changes availability only and leaves the last show answer as it was; the other
        // three words make ads available again and set the answer too.
        fake->SetAdsAvailable(word != "none");
        if (word != "none") {
            fake->SetShowAnswer(word == "earn"    ? Answer::EARN
                                : word == "close" ? Answer::CLOSE
                                                  : Answer::FAIL);
        }
        return true;
    });
    runner.AddStateSection("ads", AdsState);
}
