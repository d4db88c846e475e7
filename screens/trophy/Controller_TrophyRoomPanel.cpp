// Pages, cards and sharing of the trophy room.
#include "screens/trophy/Controller_TrophyRoomPanel.h"

#include <algorithm>
#include <cmath>

#include "collections/trophy/Controller_TrophyCard.h"
#include "framework/Model_LocalizationText.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "game/DataMgr.h"
#include "screens/trophy/Model_TrophyRoomPanel.h"

using Msg = Model_Message;

// Shows the collected trophies as pages of pooled cards and turns those pages. Enabling the panel
// sets the page count, jumps to page 0, builds the cards and then registers the handlers;
// disabling removes the handlers first and then hands the cards back. Page buttons and drags end
// in SwitchToSpecifiedPage, which stores the page in Model_TrophyRoomPanel, refreshes the buttons
// and starts the tween. Page count, page index and card list live in that shared model, while
// CardPageLayout does the page arithmetic. The share hook is a single function-local static,
// created empty on the first call.
Controller_TrophyRoomPanel::ShareGame& Controller_TrophyRoomPanel::ShareGameHook() {
    static ShareGame hook;
    return hook;
}

// One table serves both RegistMsgEvent and RemoveMsgEvent, so a handler added here is registered
// and removed in step. Binding holds its message by reference, so the string named in a row must
// outlive the table.
const std::vector<Controller_TrophyRoomPanel::Binding>& Controller_TrophyRoomPanel::Bindings() {
    using C = Controller_TrophyRoomPanel;
    static const std::vector<Binding> bindings = {
        {Msg::UI::ON_BTN_TROPHY_ROOM_PREVIOUS_PAGE_CLICKED, &C::SwitchToPreviousPage},
        {Msg::UI::ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED, &C::SwitchToNextPage},
        {Msg::UI::ON_BTN_TROPHY_ROOM_SHARE_CLICKED, &C::HandleOnShareClicked},
        {Msg::UI::ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_START, &C::HandleOnDragStart},
        {Msg::UI::ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_END, &C::HandleOnDragEnd},
    };
    return bindings;
}

void Controller_TrophyRoomPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::BASE_POPUP));
}

void Controller_TrophyRoomPanel::OnEnable() {
    // The page count must be set first: JumpToPage derives the button states and the scroll
    // position from it.
    SetPagePara();
    JumpToPage(0);
    CreatTrophyCards();
    RegistMsgEvent();
}

void Controller_TrophyRoomPanel::OnDisable() {
    RemoveMsgEvent();
    // RecycleTrophyCards calls ObjectPoolMgr::Instance() for its live cards, so it is skipped when
    // there is no pool. The list then keeps its entries until the next CreatTrophyCards.
    if (ObjectPoolMgr::HasInstance()) {
        RecycleTrophyCards();
    }
}

void Controller_TrophyRoomPanel::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Register(binding.message, this, binding.handler);
    }
}

void Controller_TrophyRoomPanel::RemoveMsgEvent() {
    // Tested before Instance() is called, so a panel disabled when there is no message bus leaves
    // it alone.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Remove(binding.message, this, binding.handler);
    }
}

// ---- Pages

void Controller_TrophyRoomPanel::SetPagePara() {
    DataMgr* data = DataMgr::Instance();
    // With 10 trophies and nine cards a page, (10 + 8) / 9 gives 2 pages, so the content becomes
    // twice as wide as the view.
    const int total = static_cast<int>(data->ChallengeTrophyDict().size() + data->ClassicTrophyDict().size());
    // The room is opened only once a trophy is owned; without one it still shows one empty page.
    Model_TrophyRoomPanel::Instance()->ShowPageNum =
        CardPageLayout::GetPageNum(total, Model_TrophyRoomPanel::TROPHY_CARD_ARRANGE);
    viewCtrl->SetContentWidth(viewCtrl->ScrollViewWidth() *
                              static_cast<float>(Model_TrophyRoomPanel::Instance()->ShowPageNum));
}

void Controller_TrophyRoomPanel::JumpToPage(int pageIndex) {
    // A tween left running would go on writing its own scroll position over the one set below.
    viewCtrl->StopPageChangeAnim();
    Model_TrophyRoomPanel::Instance()->ShowPageIndex = pageIndex;
    RefreshPageButtonState();
    viewCtrl->SetHorizontalNormalizedPosition(GetSpecifiedPageHorizontalPos(pageIndex));
}

void Controller_TrophyRoomPanel::SwitchToSpecifiedPage(int pageIndex) {
    Model_TrophyRoomPanel* model = Model_TrophyRoomPanel::Instance();
    // A drag too short to turn the page arrives here with the current index. The model and the
    // buttons then stay as they are, but the tween below still carries the content back to the
    // page's place.
    if (pageIndex != model->ShowPageIndex) {
        model->ShowPageIndex = pageIndex;
        RefreshPageButtonState();
    }
    const float target = GetSpecifiedPageHorizontalPos(pageIndex);
    if (viewCtrl->HorizontalNormalizedPosition() != target) {
        viewCtrl->PlayPageChangeAnim(target);
    }
}

void Controller_TrophyRoomPanel::RefreshPageButtonState() {
    const Model_TrophyRoomPanel* model = Model_TrophyRoomPanel::Instance();
    // The index counts from 0: with 3 pages, index 2 is the last and disables the next button, and
    // the text reads 3. With one page both buttons are disabled.
    viewCtrl->SetPageButtonState(model->ShowPageIndex > 0, model->ShowPageIndex < model->ShowPageNum - 1);
    viewCtrl->SetPageText(model->ShowPageIndex + 1);
}

float Controller_TrophyRoomPanel::GetSpecifiedPageHorizontalPos(int pageIndex) const {
    return CardPageLayout::GetPageHorizontalPos(pageIndex, Model_TrophyRoomPanel::Instance()->ShowPageNum);
}

float Controller_TrophyRoomPanel::GetPageHorizontalNormalizedDis() const {
    return CardPageLayout::GetPageHorizontalNormalizedDis(Model_TrophyRoomPanel::Instance()->ShowPageNum);
}

void Controller_TrophyRoomPanel::SwitchToNextPage() {
    const Model_TrophyRoomPanel* model = Model_TrophyRoomPanel::Instance();
    // On the last page the minimum yields the current index again, so the page never runs past the
    // end.
    SwitchToSpecifiedPage(std::min(model->ShowPageIndex + 1, model->ShowPageNum - 1));
}

void Controller_TrophyRoomPanel::SwitchToPreviousPage() {
    SwitchToSpecifiedPage(std::max(Model_TrophyRoomPanel::Instance()->ShowPageIndex - 1, 0));
}

void Controller_TrophyRoomPanel::HandleOnDragStart() {
    // Kept until HandleOnDragEnd, which measures the drag from here to the position at release.
    dragStartPosition = std::clamp(viewCtrl->HorizontalNormalizedPosition(), 0.0f, 1.0f);
}

void Controller_TrophyRoomPanel::HandleOnDragEnd() {
    const Model_TrophyRoomPanel* model = Model_TrophyRoomPanel::Instance();
    // With a single page there is nowhere to turn, and returning here also avoids starting a
    // tween.
    if (model->ShowPageNum <= 1) {
        return;
    }
    SwitchToSpecifiedPage(CardPageLayout::GetDragTargetPage(dragStartPosition, viewCtrl->HorizontalNormalizedPosition(),
                                                            model->ShowPageIndex, model->ShowPageNum));
}

// ---- Cards

std::vector<Model_TrophyCard::Info> Controller_TrophyRoomPanel::GetTrophyCardInfoList() {
    DataMgr* data = DataMgr::Instance();
    std::vector<Model_TrophyCard::Info> infos;
    // This number is a trophy's place within its own kind, in the dictionary's order, and restarts
    // at 0 for the classic ones. It is assigned before the sort, so the collection time moves the
    // card but does not change the number.
    int position = 0;
    for (const auto& [season, time] : data->ChallengeTrophyDict()) {
        infos.push_back({Model_Trophy::Type::CHALLENGE, {position++, season}, time});
    }
    position = 0;
    for (const auto& [level, time] : data->ClassicTrophyDict()) {
        infos.push_back({Model_Trophy::Type::CLASSIC, {position++, level}, time});
    }
    // The sort is stable, so trophies with equal times keep the order they were added in,
    // challenge before classic.
    std::stable_sort(infos.begin(), infos.end(),
                     [](const auto& a, const auto& b) { return a.CollectedTime < b.CollectedTime; });
    return infos;
}

void Controller_TrophyRoomPanel::CreatTrophyCards() {
    // Returns the cards of an earlier call first, so building twice does not double them.
    RecycleTrophyCards();
    const std::vector<Model_TrophyCard::Info> infos = GetTrophyCardInfoList();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        CreatTrophyCard(static_cast<int>(i), infos[i]);
    }
}

GameObject* Controller_TrophyRoomPanel::CreatTrophyCard(int index, const Model_TrophyCard::Info& info) {
    UICtrl_TrophyCard* view = nullptr;
    Controller_TrophyCard* card = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_TrophyCard::PATH, Model_TrophyCard::NAME,
                                                   viewCtrl->CardContentTrans(), view, card);
    // Without a card nothing joins CardList, and CreatTrophyCards goes on with the next index, so
    // this slot on the page stays empty.
    if (card == nullptr) {
        return nullptr;
    }
    card->Init(GetCardLocalPosition(index), info);
    Model_TrophyRoomPanel::Instance()->CardList.emplace_back(card->GetGameObject());
    return card->GetGameObject();
}

Vector3 Controller_TrophyRoomPanel::GetCardLocalPosition(int index) const {
    return CardPageLayout::GetCardLocalPosition(index, viewCtrl->ScrollViewWidth(), Model_TrophyCard::RECT_SIZE,
                                                Model_TrophyRoomPanel::TROPHY_CARD_ARRANGE);
}

// Hands each live card to the pool, through its controller if it has one and as a plain object
// otherwise. The list is emptied at the end, so a second call in a row does nothing.
void Controller_TrophyRoomPanel::RecycleTrophyCards() {
    auto& cards = Model_TrophyRoomPanel::Instance()->CardList;
    for (const Ref<GameObject>& card : cards) {
        if (GameObject* live = card.Get()) {
            if (auto* controller = live->GetComponent<Controller_TrophyCard>()) {
                ObjectPoolMgr::Instance()->RecycleGameCtrlObj(controller);
            } else {
                ObjectPoolMgr::Instance()->RecycleObj(live);
            }
        }
    }
    cards.clear();
}

// ---- Share

std::string Controller_TrophyRoomPanel::GetShareText(int trophyCount) {
    std::string format;
    std::shared_ptr<Font> font;
    if (!Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(
            LocalizationData::ContentType::TEXT_SHARE_EXTERNAL_TROPHY, format, font)) {
        // The caller still shares when the format is not found, with this empty text as the extra
        // line.
        return {};
    }
    return Model_LocalizationText::FormatContent(format, {std::to_string(trophyCount)});
}

void Controller_TrophyRoomPanel::HandleOnShareClicked() {
    MsgMgr::Instance()->Send(Msg::Game::ON_GAME_SHARED, SHARE_FROM);
    DataMgr* data = DataMgr::Instance();
    // Counted from the stored trophies and not from CardList, so a card that could not be created
    // is still included.
    const int total = static_cast<int>(data->ChallengeTrophyDict().size() + data->ClassicTrophyDict().size());
    if (const ShareGame& share = ShareGameHook()) {
        share(GetShareText(total));
    }
}
