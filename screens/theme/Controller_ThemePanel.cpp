// Cards, pages, choice and purchase of the theme panel.
#include "screens/theme/Controller_ThemePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "game/DataMgr.h"
#include "screens/theme/Controller_ThemeCard.h"
#include "screens/theme/Model_ThemePanel.h"

using Msg = Model_Message;
using LockState = Model_ThemeCard::LockState;

namespace {

// Runs the theme panel: it lays pooled cards out in pages, lets the player choose an owned or lent
// theme, sells themes for coins and passes on the choice at closing. The shared panel model holds
// the card list, the page, the chosen index and the coin count on display, while DataMgr holds the
// player's own data. Each enabling reloads the model from DataMgr before the cards are refreshed,
// and bus messages are heard only between enabling and disabling. A card's index is its theme
// value minus one, and also its place in the card list.
constexpr int CARD_SORTING_ORDER = 13;
// The sample tube's liquid is drawn at this order and its body one above it, both over the card at
// 13.
constexpr int CONTENT_SORTING_ORDER = 15;
constexpr int EFFECT_SORTING_ORDER = 16;

bool Contains(const std::vector<int>& list, int index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

// ---- The player's themes

int Controller_ThemePanel::GetThemeUsingIndex() {
    // Theme value 3 is card index 2. A value of 0 would give -1, which matches no card.
    return static_cast<int>(DataMgr::Instance()->UsingContentTheme()) - 1;
}

void Controller_ThemePanel::SaveThemeChooseIndex(int index) { DataMgr::Instance()->SetContentThemeChosenIndex(index); }

// The reference is to DataMgr's own list, so changes are made in place; storing them takes a
// separate write, as in UnlockThemeCard.
std::vector<int>& Controller_ThemePanel::GetThemeUnlockedList() {
    std::vector<int>& list = DataMgr::Instance()->ContentThemeUnlockedList();
    // The free theme is owned from the start, stored or not.
    if (list.empty()) {
        list.push_back(0);
    }
    return list;
}

// An index that is already in the list is not added a second time.
void Controller_ThemePanel::AddUnlockThemeIndex(int index) {
    std::vector<int>& list = GetThemeUnlockedList();
    if (!Contains(list, index)) {
        list.push_back(index);
    }
}

int Controller_ThemePanel::GetThemeNum() { return Model_Content::GetThemeNum(); }

// Without a lent theme the result is -1, which equals no card index, so no card is marked as being
// tried.
int Controller_ThemePanel::GetThemeExpIndex() {
    ThemeType expTheme = ThemeType::NULL_;
    return DataMgr::Instance()->TryGetExpTheme(expTheme) ? static_cast<int>(expTheme) - 1 : -1;
}

// The pointer leads into the static table, so the caller must not free it; null means that the
// theme has no level to reach first.
const Model_ThemeCard::UnlockCondition* Controller_ThemePanel::GetThemeUnlockCondition(int index) {
    const auto it = DataMgr::THEME_UNLOCK_CONDITION_DICT.find(static_cast<ThemeType>(index + 1));
    return it != DataMgr::THEME_UNLOCK_CONDITION_DICT.end() ? &it->second : nullptr;
}

int Controller_ThemePanel::GetThemeUnlockCoinCost(int index) {
    return Controller_ThemeCard::GetThemePrice(static_cast<ThemeType>(index + 1));
}

// The checks run in order of precedence: an owned theme is unlocked whatever its condition, an
// unmet level locks the card whatever the coins, and only then does the coin count decide. With a
// condition of level 10, a top level of 9 locks the card and 10 does not. With a price of 500, 499
// coins give TO_UNLOCK_AD and 500 give TO_UNLOCK_COIN. The trying and chosen marks come from the
// model, so its two indices must be up to date before this is called.
Model_ThemeCard::State Controller_ThemePanel::CheckThemeCardState(Model_ThemeCard::CardType, int index) {
    const Model_ThemePanel* model = Model_ThemePanel::Instance();
    Model_ThemeCard::State state;
    state.isTrying = index == model->themeCardExpIndex;
    state.isChosen = index == model->themeCardChosenIndex;
    DataMgr* data = DataMgr::Instance();
    if (Contains(GetThemeUnlockedList(), index)) {
        state.lockState = LockState::UNLOCKED;
    } else if (const Model_ThemeCard::UnlockCondition* condition = GetThemeUnlockCondition(index);
               condition != nullptr && data->GetTopLevel(condition->gameMode) < condition->level) {
        state.lockState = LockState::LOCKED;
        state.unlockCondition = *condition;
    } else {
        // A theme without a price costs 0, so even an empty purse gives TO_UNLOCK_COIN.
        state.lockState = data->CoinNum() < GetThemeUnlockCoinCost(index) ? LockState::TO_UNLOCK_AD
                                                                          : LockState::TO_UNLOCK_COIN;
    }
    return state;
}

// ---- Showing and hiding

void Controller_ThemePanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME, Model_UI::Order(Model_UI::SortingOrder::BASE_POPUP));
    // The panel is made once per run: the cards of an earlier panel are gone with it.
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    model->themeCardList.clear();
    model->showType = Model_ThemeCard::CardType::CONTENT;
    model->showPageIndex = 0;
    // The page count has to be known before the next two calls: the content is one view width per
    // page, so 3 pages in a view 600 wide make it 1800 wide.
    model->showPageNum = CardPageLayout::GetPageNum(GetThemeNum(), model->themeArrange);
    viewCtrl->SetContentWidth(viewCtrl->ScrollViewWidth() * static_cast<float>(model->showPageNum));
    viewCtrl->SetPageTabs(model->showPageNum, model->themePageTabHorizontalDis);
}

void Controller_ThemePanel::OnEnable() {
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    // The indices are reloaded first, because both the page jump and the card states below are
    // worked out from them.
    model->themeCardExpIndex = GetThemeExpIndex();
    model->themeCardChosenIndex = GetThemeUsingIndex();
    model->coinCacheNum = DataMgr::Instance()->CoinNum();
    viewCtrl->SetCoinText(model->coinCacheNum);
    JumpToPage(GetChosenThemePageIndex(model->themeCardChosenIndex));
    if (model->themeCardList.empty()) {
        // The scroll view has its width only once the canvas has been laid out for a showing.
        viewCtrl->SetContentWidth(viewCtrl->ScrollViewWidth() * static_cast<float>(model->showPageNum));
        // The content has just been given a new width, so the scroll position is set again for the
        // same page.
        JumpToPage(model->showPageIndex);
        CreatThemeCards();
    }
    // No messages are heard while the panel is hidden, so coins, levels or the lent theme may have
    // changed since the last showing; each live card is worked out afresh.
    RefreshThemeCardsState();
    RegistMsgEvent();
}

void Controller_ThemePanel::OnDisable() { RemoveMsgEvent(); }

// This is the one list of messages and handlers, walked both to register and to remove, so a
// handler added here is covered both ways. The handlers differ in their parameters, so `apply`
// must accept any member function pointer, as the generic lambdas below do.
template <typename Apply>
void Controller_ThemePanel::ForEachListener(Apply&& apply) {
    using C = Controller_ThemePanel;
    apply(Msg::UI::ON_IMG_THEME_PAGE_TAB_CLICKED, &C::SwitchToSpecifiedPage);
    apply(Msg::UI::ON_SCROLL_THEME_PAGE_DRAG_START, &C::HandleOnDragStart);
    apply(Msg::UI::ON_SCROLL_THEME_PAGE_DRAG_END, &C::HandleOnDragEnd);
    apply(Msg::UI::ON_IMG_THEME_CARD_CLICKED, &C::HandleOnThemeCardClicked);
    apply(Msg::UI::ON_BTN_THEME_CARD_UNLOCK_CLICKED, &C::HandleOnThemeCardUnlockClicked);
    apply(Msg::UI::ON_BTN_CLOSE_THEME_CLICKED, &C::HandleOnThemePanelExit);
    apply(Msg::Data::ON_COIN_NUM_CHANGED, &C::HandleOnCoinNumChange);
}

void Controller_ThemePanel::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    ForEachListener([&](const std::string& message, auto handler) { bus->Register(message, this, handler); });
}

void Controller_ThemePanel::RemoveMsgEvent() {
    // The bus may be gone before the panel is disabled, and then there is nothing left to remove
    // the handlers from.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    ForEachListener([&](const std::string& message, auto handler) { bus->Remove(message, this, handler); });
}

// ---- Cards

void Controller_ThemePanel::CreatThemeCards() {
    const int themes = GetThemeNum();
    // Ascending order matters: each card is appended to the model's list, and its place there is
    // later read back as its theme index.
    for (int i = 0; i < themes; ++i) {
        CreatThemeCard(i);
    }
}

Controller_ThemeCard* Controller_ThemePanel::CreatThemeCard(int index) {
    UICtrl_ThemeCard* view = nullptr;
    Controller_ThemeCard* card = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_ThemeCard::PATH, Model_ThemeCard::NAME,
                                                   viewCtrl->CardContentTrans(), view, card);
    if (card == nullptr) {
        return nullptr;
    }
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    const std::string& layer = Model_UI::SORTING_LAYER_NAME;
    // Places are given from the content's top left (a pooled card may come from the popup).
    card->GetGameObject()->Transform().SetAnchors({0, 1}, {0, 1});
    card->Init(model->showType, static_cast<ThemeType>(index + 1), GetThemeCardLocalPosition(index),
               CheckThemeCardState(model->showType, index), layer, CARD_SORTING_ORDER, layer, CONTENT_SORTING_ORDER,
               layer, EFFECT_SORTING_ORDER);
    model->themeCardList.emplace_back(card);
    return card;
}

// The place depends on the scroll view's width, so it comes out right only after the canvas has
// been laid out.
Vector3 Controller_ThemePanel::GetThemeCardLocalPosition(int index) const {
    return CardPageLayout::GetCardLocalPosition(index, viewCtrl->ScrollViewWidth(), Model_ThemeCard::RECT_SIZE,
                                                Model_ThemePanel::Instance()->themeArrange);
}

// An index out of range, such as the -1 that IndexOfCard returns, gives null, so callers need only
// one check.
Controller_ThemeCard* Controller_ThemePanel::ThemeCard(int index) const {
    const auto& cards = Model_ThemePanel::Instance()->themeCardList;
    return index >= 0 && index < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(index)].Get()
                                                               : nullptr;
}

// Finds the card by its game object and returns -1 for null or for an object that is not in the
// list, such as the card the theme-get popup fills for itself.
int Controller_ThemePanel::IndexOfCard(GameObject* card) const {
    const auto& cards = Model_ThemePanel::Instance()->themeCardList;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Controller_ThemeCard* live = cards[i].Get();
        if (card != nullptr && live != nullptr && live->GetGameObject() == card) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Controller_ThemePanel::RefreshThemeCardsState() {
    const Model_ThemePanel* model = Model_ThemePanel::Instance();
    for (std::size_t i = 0; i < model->themeCardList.size(); ++i) {
        if (Controller_ThemeCard* card = model->themeCardList[i].Get()) {
            card->SetState(CheckThemeCardState(model->showType, static_cast<int>(i)));
            card->RefreshCardState();
        }
    }
}

// Moves the highlight on the cards and in the model but stores nothing; that is left to the
// caller, because a lent theme may be highlighted without being saved. The old mark is cleared
// before the new one is set, so choosing the same index again still leaves its card chosen.
void Controller_ThemePanel::ChooseThemeCard(int index) {
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    if (model->themeCardChosenIndex >= 0) {
        SetThemeCardChosenState(model->themeCardChosenIndex, false);
    }
    SetThemeCardChosenState(index, true);
    model->themeCardChosenIndex = index;
}

void Controller_ThemePanel::SetThemeCardChosenState(int index, bool isChosen) {
    if (Controller_ThemeCard* card = ThemeCard(index)) {
        // The state is copied, changed and set back, which alone does not alter the view; the
        // refresh has to follow.
        Model_ThemeCard::State state = card->State();
        state.isChosen = isChosen;
        card->SetState(state);
        card->RefreshCardState();
    }
}

void Controller_ThemePanel::SetThemeCardUnlockState(int index) {
    if (Controller_ThemeCard* card = ThemeCard(index)) {
        Model_ThemeCard::State state = card->State();
        state.lockState = LockState::UNLOCKED;
        // The condition belongs to the LOCKED state only, so it goes when the card is unlocked.
        state.unlockCondition.reset();
        card->SetState(state);
        card->RefreshCardState();
    }
}

// Takes no coins and checks no price; the caller does both. The owned list must grow before the
// choice is saved, and the unlocked index must be in the model before the message goes out,
// because the theme-get popup reads it to pick its card.
void Controller_ThemePanel::UnlockThemeCard(Controller_ThemeCard* card) {
    const int index = static_cast<int>(card->Theme()) - 1;
    Model_ThemePanel::Instance()->themeCardUnlockedIndex = index;
    AddUnlockThemeIndex(index);
    ChooseThemeCard(index);
    // This write stores the whole theme record, and with it the longer owned list.
    SaveThemeChooseIndex(index);
    SetThemeCardUnlockState(index);
    MsgMgr::Instance()->Send(Msg::UI::ON_THEME_CARD_UNLOCKED);
}

// ---- Pages

void Controller_ThemePanel::JumpToPage(int index) {
    // A page animation still running would go on moving the content after the jump, so it is
    // stopped first.
    viewCtrl->StopPageChangeAnim();
    Model_ThemePanel::Instance()->showPageIndex = index;
    viewCtrl->SetPageTabHighlight(index);
    viewCtrl->SetHorizontalNormalizedPosition(GetSpecifiedPageHorizontalPos(index));
}

void Controller_ThemePanel::SwitchToSpecifiedPage(int index) {
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    // Page numbers arrive from tab clicks as well as drags; one outside the range is ignored.
    if (index < 0 || index >= model->showPageNum) {
        return;
    }
    if (index != model->showPageIndex) {
        // The model moves to the new page before the animation ends, so a tab click or drag that
        // comes in midway works from the target page.
        model->showPageIndex = index;
        viewCtrl->SetPageTabHighlight(index);
    }
    // This part runs even when the page stays the same: a drag that does not turn the page leaves
    // the content between stops, and the animation brings it back. The comparison is exact, so the
    // slightest offset starts it.
    const float target = GetSpecifiedPageHorizontalPos(index);
    if (viewCtrl->HorizontalNormalizedPosition() != target) {
        viewCtrl->PlayPageChangeAnim(target);
    }
}

float Controller_ThemePanel::GetSpecifiedPageHorizontalPos(int index) const {
    return CardPageLayout::GetPageHorizontalPos(index, Model_ThemePanel::Instance()->showPageNum);
}

int Controller_ThemePanel::GetChosenThemePageIndex(int index) {
    const Model_ThemePanel* model = Model_ThemePanel::Instance();
    // Integer division finds the page: with 6 cards a page, index 7 is on page 1. An index of -1
    // counts as 0 and opens the first page, and one beyond the last page opens the last. The page
    // count must be at least 1, since std::clamp needs an upper bound no lower than its lower one.
    return std::clamp(std::max(index, 0) / model->themeArrange.numPerPage, 0, model->showPageNum - 1);
}

void Controller_ThemePanel::HandleOnDragStart() {
    // The clamp makes a drag that begins with the content pulled past an end count from that end.
    dragStartPosition = std::clamp(viewCtrl->HorizontalNormalizedPosition(), 0.0f, 1.0f);
}

void Controller_ThemePanel::HandleOnDragEnd() {
    const Model_ThemePanel* model = Model_ThemePanel::Instance();
    if (model->showPageNum <= 1) {
        return;
    }
    SwitchToSpecifiedPage(CardPageLayout::GetDragTargetPage(dragStartPosition, viewCtrl->HorizontalNormalizedPosition(),
                                                            model->showPageIndex, model->showPageNum));
}

// ---- Choice, purchase, coins, close

void Controller_ThemePanel::HandleOnThemeCardClicked(GameObject* card) {
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    const int index = IndexOfCard(card);
    // This drops objects that are not in the list as well as a tap on the card already chosen.
    if (index < 0 || index == model->themeCardChosenIndex) {
        return;
    }
    const bool owned = Contains(GetThemeUnlockedList(), index);
    // A tap chooses only an owned or lent theme; the rest have to be unlocked through their
    // button.
    if (!owned && index != model->themeCardExpIndex) {
        return;
    }
    ChooseThemeCard(index);
    // The lent theme is only highlighted: it is never stored as the player's choice.
    if (owned) {
        SaveThemeChooseIndex(index);
    }
}

void Controller_ThemePanel::HandleOnThemeCardUnlockClicked(GameObject* cardObject) {
    const int index = IndexOfCard(cardObject);
    Controller_ThemeCard* card = ThemeCard(index);
    // An object outside the list ends here as a null card. After a purchase the card is UNLOCKED,
    // so a second tap on the button stops here too and the theme is not paid for twice.
    if (card == nullptr || card->State().lockState != LockState::TO_UNLOCK_COIN) {
        return;
    }
    DataMgr* data = DataMgr::Instance();
    const int price = GetThemeUnlockCoinCost(index);
    // The price is compared with the current coin count, not only with the state the card was last
    // given.
    if (data->CoinNum() < price) {
        return;
    }
    const int coins = data->CoinNum();
    // The owned list and the coins are two stores, each write its own commit: the theme is stored
    // first, so that a kill between the two leaves the player the theme and the coins, never the
    // coins spent on nothing.
    UnlockThemeCard(card);
    data->SetCoinNum(coins - price);
}

void Controller_ThemePanel::HandleOnCoinNumChange() {
    Model_ThemePanel* model = Model_ThemePanel::Instance();
    const int coins = DataMgr::Instance()->CoinNum();
    // The cached number is the one on display, so after a fall from 700 to 200 the text counts
    // between these two; the cache then moves to 200 as the start for the next change.
    viewCtrl->PlayCoinCountAnim(model->coinCacheNum, coins);
    model->coinCacheNum = coins;
    // A new coin count can move cards between TO_UNLOCK_AD and TO_UNLOCK_COIN, so they are all
    // worked out again.
    RefreshThemeCardsState();
}

void Controller_ThemePanel::HandleOnThemePanelExit() {
    // The highlighted index is passed on even if that theme is only lent, and index 2 becomes
    // theme value 3. It is set before the message goes out, so that listeners find the new theme
    // in place.
    DataMgr::Instance()->SetUsingContentTheme(static_cast<ThemeType>(Model_ThemePanel::Instance()->themeCardChosenIndex + 1));
    MsgMgr::Instance()->Send(Msg::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN);
}
