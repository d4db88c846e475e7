// Base of the level-win controllers, over a view T derived from UICtrl_LevelWinPanel. Each time
// the popup is shown it works out the base reward against the coin balance; next pays it,
// multiply pays it times the multiplier after a rewarded ad. The popup's own coin box counts the
// reward in, and the end of that count is announced as ON_ANIM_COIN_COLLECTED_FINISHED, on which
// the flow hides the popup and builds the next level. Listeners live while the popup is shown.
#pragma once

#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "framework/Base_View_GameElement.h"
#include "framework/EffectMgr.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "game/ProgressionRules.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "services/AdMgr.h"

template <class T>
class Controller_LevelWinPanel : public Base_Controller_UI<T> {
public:
    static inline const std::string MULTI_COIN_AD_PLACEMENT = "MultiCoin";
    static constexpr float MULTI_COIN_TEXT_ANIM_DURATION = 0.3f;
    static constexpr float MULTI_COIN_TEXT_ANIM_WAIT = 0.2f;

    void RegistMsgEvent() override {
        MsgMgr* bus = MsgMgr::Instance();
        bus->Register(Model_Message::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED, this,
                      &Controller_LevelWinPanel::HandleOnNextClicked);
        bus->Register(Model_Message::UI::ON_BTN_COIN_REWARD_MULTI_CLICKED, this,
                      &Controller_LevelWinPanel::HandleOnMultiCoinClicked);
        bus->Register(Model_Message::UI::ON_ANIM_COIN_INC_FINISHED, this,
                      &Controller_LevelWinPanel::HandleOnCoinCollectAnimFinished);
    }
    void RemoveMsgEvent() override {
        if (!MsgMgr::HasInstance()) {
            return;
        }
        MsgMgr* bus = MsgMgr::Instance();
        bus->Remove(Model_Message::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED, this,
                    &Controller_LevelWinPanel::HandleOnNextClicked);
        bus->Remove(Model_Message::UI::ON_BTN_COIN_REWARD_MULTI_CLICKED, this,
                    &Controller_LevelWinPanel::HandleOnMultiCoinClicked);
        bus->Remove(Model_Message::UI::ON_ANIM_COIN_INC_FINISHED, this,
                    &Controller_LevelWinPanel::HandleOnCoinCollectAnimFinished);
    }

    // Pays the base reward.
    virtual void HandleOnNextClicked() {
        if (isRewardPaid) {
            return;
        }
        ChangeButtonsState(false);
        this->viewCtrl->SetCoinTextValue(baseWinRewardCoin);
        PayReward(baseWinRewardCoin);
    }

    // Without a ready ad only the ad-not-ready banner is asked for and both buttons stay usable.
    // Otherwise the amount counts up to the multiplied reward, and the ad is shown; the reward is
    // paid only when the ad reports that the player earned it.
    virtual void HandleOnMultiCoinClicked() {
        if (isRewardPaid) {
            return;
        }
        if (!AdMgr::Instance()->IsAdLoaded(Model_Ad::AdType::REWARDED)) {
            MsgMgr::Instance()->Send(Model_Message::Web::ON_ADS_NOT_READY);
            return;
        }
        ChangeButtonsState(false);
        const int multipliedCoin = MultipliedRewardCoin();
        Ref<Controller_LevelWinPanel> self(this);
        this->viewCtrl->PlayTextValueChangeAnim(baseWinRewardCoin, multipliedCoin,
                                                MULTI_COIN_TEXT_ANIM_DURATION, MULTI_COIN_TEXT_ANIM_WAIT,
                                                [self] {
                                                    if (Controller_LevelWinPanel* panel = self.Get()) {
                                                        panel->ShowMultiCoinAd();
                                                    }
                                                });
    }

    // The base reward of this showing: a draw from the first reward band matching the coin
    // balance now, else LevelPassBaseCoin.
    int GetBaseWinRewardCoin() { return DataMgr::Instance()->GetLevelWinBaseCoin(random); }

    // Only this popup's box tells that the reward has been counted in.
    void HandleOnCoinCollectAnimFinished(CoinBoxCtrl::CarryPanel carryPanel) {
        if (carryPanel != CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL) {
            return;
        }
        MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_COIN_COLLECTED_FINISHED);
    }

    CoinBoxCtrl* CoinBox() const { return coinBoxCtrl.Get(); }
    NormalButtonStateCtrl* MultiCoinButtonStateCtrl() const { return multiCoinButtonStateCtrl.Get(); }
    NormalButtonStateCtrl* NextButtonStateCtrl() const { return nextButtonStateCtrl.Get(); }
    int BaseWinRewardCoin() const { return baseWinRewardCoin; }
    int MultiCoinCoeff() const { return multiCoinCoeff; }
    // Whether this showing has paid its reward (next, or multiply after an earned ad).
    bool IsRewardPaid() const { return isRewardPaid; }

protected:
    void Awake() override {
        Base_Controller_UI<T>::Awake();
        const std::string& layer = Model_UI::SORTING_LAYER_NAME;
        using Order = Model_UI::SortingOrder;
        T* view = this->viewCtrl;
        view->SetCanvasSorting(layer, Model_UI::Order(Order::BASE_POPUP));
        view->SetGlowAndPanelCanvasSorting(layer, Model_UI::Order(Order::BASE_POPUP_ELEMENT_0), layer,
                                           Model_UI::Order(Order::BASE_POPUP_ELEMENT_1));
        SetEffectSorting(view->GetPopupEffectTrans(), Model_UI::Order(Order::BASE_POPUP_ELEMENT_1_EFFECT));
        SetEffectSorting(view->GetDriftDownEffectTrans(), Model_UI::Order(Order::BASE_POPUP_EFFECT));
        if (GameObject* box = view->CoinBoxTrans()) {
            coinBoxCtrl = FindOrAdd<CoinBoxCtrl>(box);
            coinBoxCtrl->Init(CoinBoxCtrl::CarryPanel::LEVEL_WIN_POPUP_PANEL, layer,
                              Model_UI::Order(Order::BASE_POPUP_ELEMENT_2));
        }
        if (GameObject* button = view->MultiCoinButtonTrans()) {
            multiCoinButtonStateCtrl = FindOrAdd<NormalButtonStateCtrl>(button);
        }
        if (GameObject* button = view->NextButtonTrans()) {
            nextButtonStateCtrl = FindOrAdd<NormalButtonStateCtrl>(button);
        }
        baseWinRewardCoin = DataMgr::Instance()->LevelPassBaseCoin();
    }

    // Each showing: a fresh base reward on the amount, both buttons usable at once, the show
    // message, then the listeners.
    void OnEnable() override {
        isRewardPaid = false;
        baseWinRewardCoin = GetBaseWinRewardCoin();
        this->viewCtrl->SetCoinTextValue(baseWinRewardCoin);
        InitButtonsState(true);
        MsgMgr::Instance()->Send(Model_Message::UI::ON_POPUP_LEVEL_WIN_SHOW);
        RegistMsgEvent();
    }

    void OnDisable() override {
        if (MsgMgr::HasInstance()) {
            MsgMgr::Instance()->Send(Model_Message::UI::ON_POPUP_LEVEL_WIN_CLOSE);
        }
        RemoveMsgEvent();
    }

    int MultipliedRewardCoin() const {
        const long long product = static_cast<long long>(baseWinRewardCoin) * multiCoinCoeff;
        return static_cast<int>(std::clamp<long long>(product, 0, std::numeric_limits<int>::max()));
    }

    Ref<CoinBoxCtrl> coinBoxCtrl;
    Ref<NormalButtonStateCtrl> multiCoinButtonStateCtrl;
    Ref<NormalButtonStateCtrl> nextButtonStateCtrl;
    int baseWinRewardCoin = 0;
    int multiCoinCoeff = 0;

private:
    template <class C>
    static C* FindOrAdd(GameObject* node) {
        C* found = node->GetComponent<C>();
        return found != nullptr ? found : node->AddComponent<C>();
    }
    static void SetEffectSorting(GameObject* node, int order) {
        Base_View_GameElement::SetTransformCanvasSorting(node, Model_UI::SORTING_LAYER_NAME, order);
        EffectMgr::SetConfettiEffectSorting(node, Model_UI::SORTING_LAYER_NAME, order);
    }

    // Buttons on inactive nodes are left alone.
    void InitButtonsState(bool isEnable) {
        for (const Ref<NormalButtonStateCtrl>& state : {multiCoinButtonStateCtrl, nextButtonStateCtrl}) {
            if (NormalButtonStateCtrl* live = state.Get();
                live != nullptr && live->GetGameObject()->ActiveSelf()) {
                live->InitState(isEnable);
            }
        }
    }
    void ChangeButtonsState(bool isEnable) {
        for (const Ref<NormalButtonStateCtrl>& state : {multiCoinButtonStateCtrl, nextButtonStateCtrl}) {
            if (NormalButtonStateCtrl* live = state.Get();
                live != nullptr && live->GetGameObject()->ActiveSelf()) {
                live->ChangeState(isEnable);
            }
        }
    }

    // Both buttons come back first: an ad closed without its reward leaves the popup usable,
    // still showing the multiplied amount.
    void ShowMultiCoinAd() {
        ChangeButtonsState(true);
        Ref<Controller_LevelWinPanel> self(this);
        AdMgr::Instance()->ShowAd(Model_Ad::AdType::REWARDED, MULTI_COIN_AD_PLACEMENT, [self] {
            if (Controller_LevelWinPanel* panel = self.Get()) {
                panel->HandleOnMultiCoinAdRewarded();
            }
        });
    }
    void HandleOnMultiCoinAdRewarded() {
        if (isRewardPaid) {
            return;
        }
        MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_COIN_REWARD_MULTI_FINISHED);
        PayReward(MultipliedRewardCoin());
        ChangeButtonsState(false);
    }

    // The coin boxes follow the stored count; this popup's box counts the reward in.
    void PayReward(int coin) {
        isRewardPaid = true;
        DataMgr* data = DataMgr::Instance();
        data->SetCoinNum(ProgressionRules::SaturatingAdd(data->CoinNum(), coin));
    }

    std::mt19937 random{std::random_device{}()};
    bool isRewardPaid = false;
};
