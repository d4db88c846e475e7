// The screen sections of the script state.
#include "app/ScriptScreenCommands.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include "app/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "puzzle/BaseSortMgr.h"
#include "screens/banner/Controller_MiddleBannerReminder.h"
#include "screens/debug/Controller_LevelSet.h"
#include "screens/guide/Controller_GuideHand.h"
#include "screens/guide/Controller_GuidePlayPanel.h"
#include "screens/levelwin/Controller_LevelWinPanel_Large.h"
#include "screens/loading/Controller_LoadingPanel.h"
#include "screens/play/Controller_MainPlayPanel.h"
#include "screens/rate/Controller_RatePanel.h"
#include "screens/rate/Model_Rate.h"
#include "screens/setting/Controller_SettingPanel.h"
#include "screens/setting/Model_SettingPanel.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "screens/widgets/LineProgressBarCtrl.h"
#include "screens/widgets/NormalButtonStateCtrl.h"

namespace {

const char* CarryPanelName(CoinBoxCtrl::CarryPanel panel) {
    switch (panel) {
        case CoinBoxCtrl::CarryPanel::NULL_:
            return "NULL";
        case CoinBoxCtrl::CarryPanel::MAIN_PANEL:
            return "MAIN_PANEL";
        case CoinBoxCtrl::CarryPanel::MAIN_PLAY_PANEL:
            return "MAIN_PLAY_PANEL";
        case CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL:
            return "LEVEL_WIN_POPUP_PANEL";
    }
    return "?";
}

nlohmann::json CoinBoxesState() {
    nlohmann::json boxes = nlohmann::json::array();
    if (Scene* scene = Scene::Active()) {
        for (GameObject* root : scene->Roots()) {
            for (CoinBoxCtrl* box : root->GetComponentsInChildren<CoinBoxCtrl>()) {
                boxes.push_back({{"panel", CarryPanelName(box->GetCarryPanel())},
                                 {"shown", box->ShownCoinNum()},
                                 {"stored", box->CoinNum()}});
            }
        }
    }
    return boxes;
}

nlohmann::json LoadingState() {
    Scene* scene = Scene::Active();
    const Controller_LoadingPanel* loading =
        scene != nullptr ? scene->FindComponent<Controller_LoadingPanel>() : nullptr;
    const LineProgressBarCtrl* bar = loading != nullptr ? loading->ProgressBarCtrl() : nullptr;
    if (bar == nullptr) {
        return nullptr;
    }
    return {{"percent", static_cast<int>(bar->PercentValue() * 100.0f)}, {"handle", bar->IsHandleShown()}};
}

nlohmann::json GuideState() {
    Scene* scene = Scene::Active();
    const Controller_GuidePlayPanel* guide =
        scene != nullptr ? scene->FindComponent<Controller_GuidePlayPanel>() : nullptr;
    if (guide == nullptr) {
        return nullptr;
    }
    const auto textOf = [](const Text* text) { return text != nullptr ? text->GetText() : std::string(); };
    const Controller_GuideHand* hand = guide->GuideHandCtrl();
    const bool handPlaying = hand != nullptr && hand->ViewCtrl()->IsPlaying();
    nlohmann::json handTarget = nullptr;
    if (handPlaying && guide->GuideClickContainerCtrl() != nullptr) {
        // The slot of the tube the hand taps, as the level section numbers them.
        const BaseSortMgr* rules = guide->GetGameObject()->GetComponent<BaseSortMgr>();
        const auto& list = rules->ContainerCtrlList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Get() == guide->GuideClickContainerCtrl()) {
                handTarget = static_cast<int>(i);
            }
        }
    }
    return {{"top", textOf(guide->ViewCtrl()->TopReminderText())},
            {"bottom", textOf(guide->ViewCtrl()->BottomReminderText())},
            {"hand", handTarget}};
}

const char* PropStateName(Model_MainPlayPanel::PropButtonState state) {
    switch (state) {
        case Model_MainPlayPanel::PropButtonState::DISABLE:
            return "DISABLE";
        case Model_MainPlayPanel::PropButtonState::SUFFICIENT_STOCK:
            return "SUFFICIENT_STOCK";
        case Model_MainPlayPanel::PropButtonState::USE_BY_COIN:
            return "USE_BY_COIN";
        case Model_MainPlayPanel::PropButtonState::USE_BY_AD:
            return "USE_BY_AD";
    }
    return "?";
}

nlohmann::json PlayState() {
    Scene* scene = Scene::Active();
    const Controller_MainPlayPanel* play =
        scene != nullptr ? scene->FindComponent<Controller_MainPlayPanel>() : nullptr;
    if (play == nullptr) {
        return nullptr;
    }
    const UICtrl_MainPlayPanel* view = play->ViewCtrl();
    nlohmann::json props = nlohmann::json::object();
    const std::pair<const char*, Model_MainPlayPanel::PropButtonType> names[] = {
        {"addContainer", Model_MainPlayPanel::PropButtonType::ADD_CONTAINER},
        {"backPrestep", Model_MainPlayPanel::PropButtonType::BACK_PRESTEP},
        {"remind", Model_MainPlayPanel::PropButtonType::REMIND_NEXT},
    };
    for (const auto& [name, type] : names) {
        const PropButtonView* button = view->PropButton(type);
        props[name] = {
            {"state", PropStateName(Model_MainPlayPanel::Instance()->PropButtonInfoDict[type].state)},
            {"count", button != nullptr ? button->CountText() : ""}};
    }
    return {{"level", view->LevelText()},
            {"props", props},
            {"skipPrice", view->SkipCostText()},
            {"mask", view->IsMaskShown()},
            {"noMoreMove", view->IsNoMoreMoveRemindShown()},
            {"themeTrial", view->IsThemeExpRemindShown()},
            {"coinBox", play->CoinBox() != nullptr && play->CoinBox()->GetGameObject()->ActiveInHierarchy()}};
}

nlohmann::json LevelWinState() {
    Scene* scene = Scene::Active();
    const Controller_LevelWinPanel_Large* popup =
        scene != nullptr ? scene->FindComponent<Controller_LevelWinPanel_Large>(true) : nullptr;
    if (popup == nullptr) {
        return nullptr;
    }
    const Controller_Lottery* lottery = popup->LotteryCtrl();
    return {{"shown", popup->GetGameObject()->ActiveInHierarchy()},
            {"reward", popup->BaseWinRewardCoin()},
            {"multiplier", popup->MultiCoinCoeff()},
            {"progress", lottery != nullptr ? lottery->LotteryProgress() : 0.0f},
            {"sweeping", lottery != nullptr && lottery->IsLotteryRunning()},
            {"paid", popup->IsRewardPaid()}};
}

template <class T>
const T* Find() {
    Scene* scene = Scene::Active();
    return scene != nullptr ? scene->FindComponent<T>(true) : nullptr;
}

bool Shows(const Image* image, const std::shared_ptr<Sprite>& sprite) {
    return image != nullptr && sprite != nullptr && image->GetSprite() == sprite;
}

nlohmann::json SettingState() {
    const Controller_SettingPanel* setting = Find<Controller_SettingPanel>();
    if (setting == nullptr) {
        return nullptr;
    }
    Model_SettingPanel* model = Model_SettingPanel::Instance();
    return {{"sound", Shows(setting->ViewCtrl()->SoundIconImage(), model->SoundIconSpriteDict().at(true))},
            {"vibration",
             Shows(setting->ViewCtrl()->ShakeIconImage(), model->VibrationIconSpriteDict().at(true))}};
}

nlohmann::json RateState() {
    const Controller_RatePanel* rate = Find<Controller_RatePanel>();
    if (rate == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<Sprite>& on = Model_Rate::Instance()->StarSpriteDict().at(true);
    int starsOn = 0;
    for (const Ref<Image>& star : rate->ViewCtrl()->StarImgList()) {
        starsOn += Shows(star.Get(), on) ? 1 : 0;
    }
    const NormalButtonStateCtrl* button = rate->RateButtonStateCtrl();
    return {{"score", Model_Rate::Instance()->Score()},
            {"starsOn", starsOn},
            {"rateEnabled", button != nullptr && button->IsEnable()}};
}

nlohmann::json BannerState() {
    const Controller_MiddleBannerReminder* banner = Find<Controller_MiddleBannerReminder>();
    if (banner == nullptr) {
        return nullptr;
    }
    const Image* image = banner->ViewCtrl()->BannerImage();
    const Text* text = banner->ViewCtrl()->BannerText();
    const float alpha = image != nullptr ? image->GetColor().a : 0.0f;
    return {{"text", text != nullptr ? text->GetText() : std::string()},
            {"alpha", std::round(static_cast<double>(alpha) * 100.0) / 100.0},
            {"playing", banner->ViewCtrl()->IsPlaying()}};
}

nlohmann::json LevelSetState() {
    const Controller_LevelSet* levelSet = Find<Controller_LevelSet>();
    if (levelSet == nullptr) {
        return nullptr;
    }
    const auto textOf = [](const InputField* field) {
        return field != nullptr ? field->GetText() : std::string();
    };
    return {{"level", textOf(levelSet->ViewCtrl()->LevelInputField())},
            {"coins", textOf(levelSet->ViewCtrl()->CoinInputField())}};
}

bool TypeInto(const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) {
        error = "type takes a scene path and the text to type";
        return false;
    }
    GameObject* node = ScriptRunner::FindByScenePath(args[0]);
    InputField* field = node != nullptr ? node->GetComponent<InputField>() : nullptr;
    if (field == nullptr) {
        error = "no text field at " + args[0];
        return false;
    }
    field->ActivateInputField();
    if (!field->IsFocused()) {
        error = "the text field at " + args[0] + " is not shown";
        return false;
    }
    std::string typed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        typed += (i > 1 ? " " : "") + args[i];
    }
    field->SetText("");
    field->TypeText(typed);
    field->DeactivateInputField();
    return true;
}

}  // namespace

void ScriptScreenCommands::Install(ScriptRunner& runner) {
    runner.AddStateSection("play", PlayState);
    runner.AddStateSection("coinBoxes", CoinBoxesState);
    runner.AddStateSection("loading", LoadingState);
    runner.AddStateSection("guide", GuideState);
    runner.AddStateSection("levelWin", LevelWinState);
    runner.AddStateSection("popups", [] {
        return nlohmann::json{{"setting", SettingState()},
                              {"rate", RateState()},
                              {"banner", BannerState()},
                              {"levelSet", LevelSetState()}};
    });
    runner.AddCommand("type", TypeInto);
}
