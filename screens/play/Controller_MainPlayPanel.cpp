// The play screen's rules: prop states and payment, forbiddance while pouring, skip, restart, the
// theme request, the level start and the coin box's visibility.
#include "screens/play/Controller_MainPlayPanel.h"

#include <algorithm>

#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "screens/widgets/CoinBoxCtrl.h"
#include "services/AdMgr.h"

using Msg = Model_Message;

// Turns messages from the bus into button looks, payments and further messages. Each prop has a
// shared record in Model_MainPlayPanel: stock, coin and level-start messages recompute its state,
// while pours and props in use set its forbidden flag. A tap then acts on the state stored in that
// record, so the record must be refreshed whenever stock, coins or bans change. The coin box
// follows two flags of its own, one for the theme panel and one for the level-win panel.
const std::vector<Controller_MainPlayPanel::Binding>& Controller_MainPlayPanel::Bindings() {
    using C = Controller_MainPlayPanel;
    // Built on the first call and shared from then on. An entry holds a reference to its message
    // name, not a copy, so the name must outlive the list; a temporary string here would leave the
    // reference dangling.
    static const std::vector<Binding> bindings = {
        {Msg::Data::ON_PROP_NUM_CHANGED, &C::HandleOnPropOrCoinChanged},
        {Msg::Data::ON_COIN_NUM_CHANGED, &C::HandleOnPropOrCoinChanged},
        {Msg::Game::ON_GAME_LEVEL_START, &C::HandleOnLevelStart},
        {Msg::Game::ON_AUTO_CHECK_NO_MORE_MOVE, &C::HandleOnNoMoreMove},
        {Msg::Game::ON_NEXT_STEP_SOLVE_COMPLETE_WITH_NO_RESULT, &C::HandleOnNoMoreMove},
        {Msg::Game::ON_AUTO_CHECK_HAVE_MOVE, &C::HandleOnHaveMove},
        {Msg::Game::ON_AUTO_CHECK_NO_WAY_OUT, &C::HandleOnNoWayOut},
        {Msg::Game::ON_GAME_SORT_FINISH_ANIM_START, &C::HandleOnSortFinishAnimStart},
        {Msg::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE, &C::HandleOnSortFinishAnimComplete},
        {Msg::UI::ON_ANIM_COIN_COLLECTED_FINISHED, &C::HandleOnCoinCollectedFinished},
        {Msg::Game::ON_PROP_ADD_CONTAINER_USING, &C::HandleOnAddContainerUsing},
        {Msg::Game::ON_PROP_ADD_CONTAINER_USE_FINISHED, &C::HandleOnAddContainerUseFinished},
        {Msg::Game::ON_PROP_PRE_STEP_LIST_CLEARED, &C::HandleOnPrestepListCleared},
        {Msg::Game::ON_PROP_PRE_STEP_LIST_ADDED, &C::HandleOnPrestepListAdded},
        {Msg::Game::ON_PROP_REMIND_USING, &C::HandleOnRemindUsing},
        {Msg::Game::ON_PROP_REMIND_USE_FINISHED, &C::HandleOnRemindUseFinished},
        {Msg::UI::ON_BTN_ADD_CONTAINER_CLICKED, &C::HandleOnAddContainerClicked},
        {Msg::UI::ON_BTN_PRESTEP_CLICKED, &C::HandleOnPrestepClicked},
        {Msg::UI::ON_BTN_REMIND_NEXT_CLICKED, &C::HandleOnRemindNextClicked},
        {Msg::UI::ON_BTN_SKIP_CLICKED, &C::HandleOnSkipLevelClicked},
        {Msg::UI::ON_BTN_RESTART_CLICKED, &C::HandleOnRestartClicked},
        {Msg::UI::ON_BTN_THEME_CLICKED, &C::HandleOnThemeClicked},
        {Msg::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN, &C::HandleOnThemePanelExit},
    };
    return bindings;
}

void Controller_MainPlayPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE));
    // One play screen per run: its button records start afresh with it.
    for (auto& [type, info] : Model_MainPlayPanel::Instance()->PropButtonInfoDict) {
        info = {};
    }
    // A box that already carries the control keeps it, and one without gets a new one; Init runs
    // in both cases. If the view has no box, coinBoxCtrl stays empty and CoinBox() returns null.
    if (GameObject* box = viewCtrl->GetCoinBoxTransform()) {
        coinBoxCtrl = box->GetComponent<CoinBoxCtrl>();
        if (!coinBoxCtrl) {
            coinBoxCtrl = box->AddComponent<CoinBoxCtrl>();
        }
        coinBoxCtrl->Init(CoinBoxCtrl::CarryPanel::MAIN_PLAY_PANEL, Model_UI::SORTING_LAYER_NAME,
                          Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE_ELEMENT_0));
    }
    // Comes last, so no handler can run before the records are reset and the coin box is set up.
    RegistMsgEvent();
}

void Controller_MainPlayPanel::OnDestroy() {
    RemoveMsgEvent();
}

void Controller_MainPlayPanel::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Register(binding.message, this, binding.handler);
    }
    // These two handlers take a GameObject*, which does not fit Binding's handler type, so they
    // are registered by hand. A further listener with a payload needs its own line both here and
    // in RemoveMsgEvent.
    bus->Register(Msg::Game::ON_CONTAINER_TRANSFER_START, this,
                  &Controller_MainPlayPanel::HandleOnTransferStart);
    bus->Register(Msg::Game::ON_CONTAINER_TRANSFER_COMPLETE, this,
                  &Controller_MainPlayPanel::HandleOnTransferComplete);
}

void Controller_MainPlayPanel::RemoveMsgEvent() {
    // At shutdown the bus may go before this screen, and then there is nothing left to remove.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Remove(binding.message, this, binding.handler);
    }
    bus->Remove(Msg::Game::ON_CONTAINER_TRANSFER_START, this,
                &Controller_MainPlayPanel::HandleOnTransferStart);
    bus->Remove(Msg::Game::ON_CONTAINER_TRANSFER_COMPLETE, this,
                &Controller_MainPlayPanel::HandleOnTransferComplete);
}

// ---- Prop states

Controller_MainPlayPanel::PropButtonState Controller_MainPlayPanel::CheckSinglePropButtonState(
    PropButtonType type, int propNum, int propCost, int coinNum, bool forbidden) {
    // The ad is what remains when no other case fits. With a cost of 100 and no stock, 100 coins
    // give USE_BY_COIN and 99 give USE_BY_AD; with a stock of 2 the coins are not looked at.
    PropButtonState state = PropButtonState::USE_BY_AD;
    if (forbidden) {
        state = PropButtonState::DISABLE;
        // The view gets zeros for a forbidden prop, whatever its real stock and price.
        propNum = 0;
        propCost = 0;
    } else if (propNum > 0) {
        state = PropButtonState::SUFFICIENT_STOCK;
    } else if (coinNum >= propCost) {
        state = PropButtonState::USE_BY_COIN;
    }
    viewCtrl->SetPropButtonViewState(type, state, propNum, propCost);
    return state;
}

void Controller_MainPlayPanel::CheckAllPropButtonState() {
    DataMgr* data = DataMgr::Instance();
    // Read once, so all props in this pass are judged against the same amount.
    const int coinNum = data->CoinNum();
    auto& infos = Model_MainPlayPanel::Instance()->PropButtonInfoDict;
    for (const PropButtonType type : Model_MainPlayPanel::PROP_BUTTON_TYPES) {
        const auto price = data->PropValueDict().find(type);
        if (price == data->PropValueDict().end()) {
            continue;  // without a price a prop keeps its old state and look
        }
        Model_MainPlayPanel::PropButtonInfo& info = infos[type];
        // The stored flag is passed on, so a coin or stock change during a pour cannot free a
        // forbidden button.
        info.state =
            CheckSinglePropButtonState(type, PropNum(type), price->second, coinNum, info.isForbidden);
    }
    viewCtrl->SetSkipCostText(data->SkipPrice());
}

void Controller_MainPlayPanel::RefreshPropForbiddenList(PropButtonType type, bool isForbidden) {
    // A prop is listed at most once, so a ban repeated by two messages is lifted by a single
    // release. Releasing a prop that is not listed changes nothing.
    const auto it = std::find(propButtonForbiddenList.begin(), propButtonForbiddenList.end(), type);
    if (isForbidden && it == propButtonForbiddenList.end()) {
        propButtonForbiddenList.push_back(type);
    } else if (!isForbidden && it != propButtonForbiddenList.end()) {
        propButtonForbiddenList.erase(it);
    }
    RefreshPropButtonState();
}

void Controller_MainPlayPanel::RefreshPropButtonState() {
    // A prop is forbidden for either of two reasons, and both must be gone before it is freed. If
    // ADD_CONTAINER is listed while one tube pours, all props handled here are blocked; when the
    // pour ends the others come back, but ADD_CONTAINER waits for its own finish message.
    const bool pouring = !containerTransferTransList.empty();
    for (const PropButtonType type : Model_MainPlayPanel::PROP_BUTTON_TYPES) {
        const bool listed = std::find(propButtonForbiddenList.begin(), propButtonForbiddenList.end(), type) !=
                            propButtonForbiddenList.end();
        SwitchPropForbidden(type, pouring || listed);
    }
}

void Controller_MainPlayPanel::SwitchPropForbidden(PropButtonType type, bool isForbidden) {
    DataMgr* data = DataMgr::Instance();
    Model_MainPlayPanel::PropButtonInfo& info = Model_MainPlayPanel::Instance()->PropButtonInfoDict[type];
    const auto price = data->PropValueDict().find(type);
    // An unchanged flag ends here, so a second tube starting to pour does not redraw the buttons.
    // A prop without a price is left alone too, its flag included.
    if (info.isForbidden == isForbidden || price == data->PropValueDict().end()) {
        return;
    }
    info.isForbidden = isForbidden;
    // Stock and coins are read afresh, so a prop coming free shows what changed while it was
    // blocked.
    info.state = CheckSinglePropButtonState(type, PropNum(type), price->second, data->CoinNum(), isForbidden);
}

// ---- Paying for a prop

void Controller_MainPlayPanel::PropButtonUse(PropButtonType type) {
    DataMgr* data = DataMgr::Instance();
    // Uses the state stored by the last refresh, the one the button shows, and does not work it
    // out again.
    switch (Model_MainPlayPanel::Instance()->PropButtonInfoDict[type].state) {
        case PropButtonState::USE_BY_AD: {
            // Nothing is paid; the prop acts only once the ad has earned it.
            const std::string message = UseStartMessage(type);
            // The callback captures only a copy of the message, not this controller, so it does
            // not depend on the screen still being there when the ad ends.
            AdMgr::Instance()->ShowAd(Model_Ad::AdType::REWARDED, AdPlacement(type),
                                      [message] { MsgMgr::Instance()->Send(message); });
            return;
        }
        case PropButtonState::USE_BY_COIN: {
            const auto price = data->PropValueDict().find(type);
            if (price == data->PropValueDict().end()) {
                return;
            }
            // Paying comes first: the coin change refreshes the buttons before the prop acts.
            data->SetCoinNum(data->CoinNum() - price->second);
            MsgMgr::Instance()->Send(UseStartMessage(type));
            return;
        }
        case PropButtonState::SUFFICIENT_STOCK:
            // The count goes down before the start message, so listeners to that message already
            // see the reduced stock. DecPropNum has no lower limit of its own; it relies on this
            // state being chosen only for a stock above zero.
            DecPropNum(type);
            MsgMgr::Instance()->Send(UseStartMessage(type));
            return;
        case PropButtonState::DISABLE:
            return;
    }
}

int Controller_MainPlayPanel::PropNum(PropButtonType type) {
    DataMgr* data = DataMgr::Instance();
    switch (type) {
        case PropButtonType::ADD_CONTAINER:
            return data->AddContainerPropNum();
        case PropButtonType::BACK_PRESTEP:
            return data->BackPrestepPropNum();
        case PropButtonType::REMIND_NEXT:
            return data->RemindPropNum();
    }
    // Reached only by a value outside the three props, which then counts as having no stock.
    return 0;
}

void Controller_MainPlayPanel::DecPropNum(PropButtonType type) {
    DataMgr* data = DataMgr::Instance();
    switch (type) {
        case PropButtonType::ADD_CONTAINER:
            data->SetAddContainerPropNum(data->AddContainerPropNum() - 1);
            return;
        case PropButtonType::BACK_PRESTEP:
            data->SetBackPrestepPropNum(data->BackPrestepPropNum() - 1);
            return;
        case PropButtonType::REMIND_NEXT:
            data->SetRemindPropNum(data->RemindPropNum() - 1);
            return;
    }
}

const std::string& Controller_MainPlayPanel::UseStartMessage(PropButtonType type) {
    switch (type) {
        case PropButtonType::ADD_CONTAINER:
            return Msg::Game::ON_PROP_ADD_CONTAINER_USE_START;
        case PropButtonType::BACK_PRESTEP:
            return Msg::Game::ON_PROP_PRE_STEP_USE_START;
        case PropButtonType::REMIND_NEXT:
            return Msg::Game::ON_PROP_REMIND_USE_START;
    }
    return Msg::Game::ON_PROP_REMIND_USE_START;
}

const std::string& Controller_MainPlayPanel::AdPlacement(PropButtonType type) {
    switch (type) {
        case PropButtonType::ADD_CONTAINER:
            return AD_PLACEMENT_ADD;
        case PropButtonType::BACK_PRESTEP:
            return AD_PLACEMENT_BACK;
        case PropButtonType::REMIND_NEXT:
            return AD_PLACEMENT_REMIND;
    }
    return AD_PLACEMENT_REMIND;
}

// ---- Skip, restart, theme

void Controller_MainPlayPanel::HandleOnSkipLevelClicked() {
    DataMgr* data = DataMgr::Instance();
    // Having exactly the price is enough: 200 coins at a price of 200 leave 0 and the skip takes
    // effect, while with 199 nothing is deducted and only the refusal is sent. Payment comes
    // before the message, so its listeners see the new balance.
    if (data->CoinNum() >= data->SkipPrice()) {
        data->SetCoinNum(data->CoinNum() - data->SkipPrice());
        MsgMgr::Instance()->Send(Msg::Game::ON_GAME_LEVEL_SKIP_TAKE_EFFECT);
        return;
    }
    MsgMgr::Instance()->Send(Msg::Game::ON_GAME_LEVEL_SKIP_NOT_ENOUGH_COIN);
}

void Controller_MainPlayPanel::HandleOnRestartClicked() {
    MsgMgr::Instance()->Send(Msg::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
}

void Controller_MainPlayPanel::HandleOnThemeClicked() {
    // A refusal sends its message and stops before the flag is set, so the coin box stays as it
    // was.
    if (DataMgr::Instance()->IsContainerOnlyShowPeek()) {
        MsgMgr::Instance()->Send(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED);
        return;
    }
    // The flag is set and the box hidden before the message goes out, so listeners opening the
    // panel find the box already gone.
    isThemePanelOpened = true;
    RefreshCoinBoxCtrlState();
    MsgMgr::Instance()->Send(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_SUCCESS);
}

void Controller_MainPlayPanel::HandleOnThemePanelExit() {
    viewCtrl->SetThemeExpRemindState(false);
    isThemePanelOpened = false;
    RefreshCoinBoxCtrlState();
}

// ---- The level

void Controller_MainPlayPanel::HandleOnLevelStart() {
    DataMgr* data = DataMgr::Instance();
    level = data->GetLevel();
    // Takes down the mask that HandleOnSortFinishAnimStart put up at the end of the previous
    // level.
    viewCtrl->SetMaskState(false);
    viewCtrl->SetLevelText(level);
    viewCtrl->SetNoMoreMoveRemindState(false);
    viewCtrl->SetThemeExpRemindState(data->IsUsingExpTheme());
    // Refreshes states but not bans: each prop keeps its forbidden flag until the pour or prop
    // messages change it.
    CheckAllPropButtonState();
}

void Controller_MainPlayPanel::HandleOnNoMoreMove() {
    viewCtrl->SetNoMoreMoveRemindText(LocalizationData::ContentType::TIP_NO_MOVE);
    viewCtrl->SetNoMoreMoveRemindState(true);
    // The theme reminder gives way to the bubble. HandleOnHaveMove hides the bubble again without
    // restoring the reminder, which returns at the next level start if the trial theme is still in
    // use.
    viewCtrl->SetThemeExpRemindState(false);
}

void Controller_MainPlayPanel::HandleOnNoWayOut() {
    viewCtrl->SetNoMoreMoveRemindText(LocalizationData::ContentType::TIP_NO_WAY_OUT);
    viewCtrl->SetNoMoreMoveRemindState(true);
    viewCtrl->SetThemeExpRemindState(false);
}

void Controller_MainPlayPanel::HandleOnSortFinishAnimComplete() {
    // The box stays hidden from here until HandleOnCoinCollectedFinished clears the flag.
    isLevelWinPanelOpened = true;
    RefreshCoinBoxCtrlState();
}

void Controller_MainPlayPanel::HandleOnCoinCollectedFinished() {
    isLevelWinPanelOpened = false;
    RefreshCoinBoxCtrlState();
}

void Controller_MainPlayPanel::HandleOnTransferStart(GameObject* container) {
    const Ref<GameObject> node(container);
    // Tubes are kept one by one because several can pour at the same time. If A and B pour and A
    // finishes, B is still listed and the props stay blocked; they are freed when B finishes too.
    // Adding a tube only once lets one completion clear it even after a repeated start.
    if (std::find(containerTransferTransList.begin(), containerTransferTransList.end(), node) ==
        containerTransferTransList.end()) {
        containerTransferTransList.push_back(node);
    }
    RefreshPropButtonState();
}

void Controller_MainPlayPanel::HandleOnTransferComplete(GameObject* container) {
    const Ref<GameObject> node(container);
    // Does nothing for a tube that is not listed.
    std::erase(containerTransferTransList, node);
    RefreshPropButtonState();
}

void Controller_MainPlayPanel::RefreshCoinBoxCtrlState() {
    if (GameObject* box = viewCtrl->GetCoinBoxTransform()) {
        // A hidden box does not follow coin changes, so the level-win popup's box counts alone.
        box->SetActive(!isThemePanelOpened && !isLevelWinPanelOpened);
    }
}

CoinBoxCtrl* Controller_MainPlayPanel::CoinBox() const {
    return coinBoxCtrl.Get();
}
