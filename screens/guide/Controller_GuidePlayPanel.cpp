// The guide's texts, its hand and its end.
#include "screens/guide/Controller_GuidePlayPanel.h"

#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "game/DataMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_MapInfo.h"
#include "screens/guide/Controller_GuideHand.h"
#include "screens/guide/Model_GuideHand.h"
#include "screens/guide/Model_GuidePlayPanel.h"

// Runs the guide from game messages. A level start loads that level's texts into two queues, and
// each lifted container takes the next text from each. Where the level asks for it, RemindNextStep
// picks a container and sends the hand there, and it remembers the lifted container so that later
// events can tell whether the choice has changed. Winning past the last guide level and tapping
// skip both end in FinishClassicGuide, which gives the hand back to the pool and announces the
// end.
void Controller_GuidePlayPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME, Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE));
    UICtrl_GuideHand* handView = nullptr;
    Controller_GuideHand* hand = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_GuideHand::PATH, Model_GuideHand::NAME, GetGameObject(),
                                                   handView, hand);
    // Without a hand the guide still runs with its texts; the later uses of guideHandCtrl check
    // for null.
    if (hand != nullptr) {
        // Above the tubes, which lie on the panel's order and the few above it.
        hand->Init(Model_UI::SORTING_LAYER_NAME, Model_UI::Order(Model_UI::SortingOrder::REMINDER));
        guideHandCtrl = hand;
    }
    // The new player's starting stocks come with the guide, at every start while it is unfinished.
    DataMgr::Instance()->InitNewPlayerData();
    // Registered here and removed in OnDestroy, so the panel listens for its whole life, not just
    // while enabled.
    RegistMsgEvent();
}

void Controller_GuidePlayPanel::OnDestroy() { RemoveMsgEvent(); }

void Controller_GuidePlayPanel::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register(Model_Message::Game::ON_GAME_LEVEL_START, this, &Controller_GuidePlayPanel::HandleOnLevelStart);
    bus->Register(Model_Message::Game::ON_CONTAINER_MOVE_UP, this, &Controller_GuidePlayPanel::HandleOnContainerMoveUp);
    bus->Register(Model_Message::Game::ON_CONTAINER_MOVE_BACK, this,
                  &Controller_GuidePlayPanel::HandleOnContainerMoveBack);
    bus->Register(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE, this,
                  &Controller_GuidePlayPanel::HandleOnLevelFinished);
    bus->Register(Model_Message::UI::ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED, this,
                  &Controller_GuidePlayPanel::FinishClassicGuide);
}

void Controller_GuidePlayPanel::RemoveMsgEvent() {
    // During shutdown the bus may go first, and then there is nothing left to remove.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    bus->Remove(Model_Message::Game::ON_GAME_LEVEL_START, this, &Controller_GuidePlayPanel::HandleOnLevelStart);
    bus->Remove(Model_Message::Game::ON_CONTAINER_MOVE_UP, this, &Controller_GuidePlayPanel::HandleOnContainerMoveUp);
    bus->Remove(Model_Message::Game::ON_CONTAINER_MOVE_BACK, this,
                &Controller_GuidePlayPanel::HandleOnContainerMoveBack);
    bus->Remove(Model_Message::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE, this,
                &Controller_GuidePlayPanel::HandleOnLevelFinished);
    bus->Remove(Model_Message::UI::ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED, this,
                &Controller_GuidePlayPanel::FinishClassicGuide);
}

void Controller_GuidePlayPanel::HandleOnLevelStart() {
    // Looked up at the first level start and kept, since the rules component sits on this same
    // object.
    if (!sortMgr) {
        sortMgr = GetGameObject()->GetComponent<BaseSortMgr>();
    }
    if (Controller_GuideHand* hand = guideHandCtrl.Get()) {
        hand->StopClickAnim();
    }
    // Choices and texts of the previous level must not leak into this one, so they are dropped
    // before the lookup that may return early.
    guideClickContainerCtrl.Reset();
    latestChosenContainer.Reset();
    topTextLocalizationDataList.clear();
    bottomTextLocalizationDataList.clear();

    const auto entry = Model_GuidePlayPanel::GuideInfoDict.find(DataMgr::Instance()->guideLevel);
    // A level without guide info shows no text and no hand. With both queues empty and the flag
    // off, later lifts change nothing.
    if (entry == Model_GuidePlayPanel::GuideInfoDict.end()) {
        viewCtrl->ClrTopReminderText();
        viewCtrl->ClrBottomReminderText();
        isContainerClickGuideNeeded = false;
        return;
    }
    const Model_GuidePlayPanel::GuideInfo& info = entry->second;
    // The queues are copies because ShowNextTexts removes what it shows; the shared guide info
    // stays whole for a replay of the level.
    topTextLocalizationDataList.assign(info.topGuideContentTypeList.begin(), info.topGuideContentTypeList.end());
    bottomTextLocalizationDataList.assign(info.bottomGuideContentTypeList.begin(),
                                          info.bottomGuideContentTypeList.end());
    // Clearing empty lines removes text left by the level before. With two top texts and no bottom
    // one, the start shows the first top text and clears the bottom line, the first lift shows the
    // second, and further lifts leave it standing.
    ShowNextTexts(true);
    isContainerClickGuideNeeded = info.isContainerClickGuideNeeded;
    if (isContainerClickGuideNeeded) {
        RemindNextStep();
    }
}

void Controller_GuidePlayPanel::HandleOnContainerMoveUp() {
    // A line whose queue is empty keeps its text.
    ShowNextTexts(false);
    // RemindNextStep stores the choice it worked from, so an equal choice means the hand already
    // points to the right place and its animation need not restart.
    if (isContainerClickGuideNeeded && sortMgr && sortMgr->ChosenContainerCtrl() != latestChosenContainer.Get()) {
        RemindNextStep();
    }
}

void Controller_GuidePlayPanel::HandleOnContainerMoveBack() {
    // A container put back changes the choice as well, for example from a lifted one to none, and
    // the hand then returns to a container to lift.
    if (isContainerClickGuideNeeded && sortMgr && sortMgr->ChosenContainerCtrl() != latestChosenContainer.Get()) {
        RemindNextStep();
    }
}

void Controller_GuidePlayPanel::HandleOnLevelFinished() {
    // The rules have already raised the guide level; the flow has already started the next one.
    if (DataMgr::Instance()->guideLevel > Model_MapInfo::Instance()->GetMaxGuideLevel()) {
        FinishClassicGuide();
    }
}

void Controller_GuidePlayPanel::FinishClassicGuide() {
    if (Controller_GuideHand* hand = guideHandCtrl.Get()) {
        hand->StopClickAnim();
        // The hand came from the pool and goes back there, stopped first so that it is not
        // returned in mid-animation. Resetting the reference makes a second call skip this block.
        ObjectPoolMgr::Instance()->RecycleObj(hand->GetGameObject());
        guideHandCtrl.Reset();
    }
    // Marked before the message goes out, so listeners already find the guide finished.
    DataMgr::Instance()->SetGuideFinished();
    MsgMgr::Instance()->Send(Model_Message::UI::ON_CLASSIC_GUIDE_FINISHED);
}

void Controller_GuidePlayPanel::RemindNextStep() {
    Controller_GuideHand* hand = guideHandCtrl.Get();
    BaseSortMgr* rules = sortMgr.Get();
    // Once FinishClassicGuide has given the hand back, this return keeps later container events
    // from doing anything.
    if (hand == nullptr || rules == nullptr) {
        return;
    }
    // Stopping first means that the hand does not go on tapping an old target when no container
    // qualifies.
    hand->StopClickAnim();
    guideClickContainerCtrl.Reset();
    Controller_Container* chosen = rules->ChosenContainerCtrl();
    for (const Ref<Controller_Container>& container : rules->ContainerCtrlList()) {
        Controller_Container* live = container.Get();
        if (live == nullptr) {
            continue;
        }
        // The first match in list order wins. Take an empty A, a mixed B and a filled C: with
        // nothing lifted A and C are passed over and B is chosen; with B lifted, A is chosen
        // because it is the first that is not B. In that second case the state is not looked at.
        const bool qualifies = chosen == nullptr
                                   ? live->DataState() != Model_Container::DataState::SORTED_EMPTY &&
                                         live->DataState() != Model_Container::DataState::SORTED_FILLED
                                   : live != chosen;
        if (qualifies) {
            guideClickContainerCtrl = live;
            break;
        }
    }
    // Stored even when no target was found, as the move handlers compare against it.
    latestChosenContainer = chosen;
    if (Controller_Container* target = guideClickContainerCtrl.Get()) {
        hand->PlayClickAnim(target->GetBottomPosition(), {1, 1, 1});
    }
}

Controller_GuideHand* Controller_GuidePlayPanel::GuideHandCtrl() const { return guideHandCtrl.Get(); }

Controller_Container* Controller_GuidePlayPanel::GuideClickContainerCtrl() const {
    return guideClickContainerCtrl.Get();
}

void Controller_GuidePlayPanel::ShowNextTexts(bool clearEmptyLines) {
    const auto next = [clearEmptyLines](ContentQueue& queue, auto show, auto clear) {
        if (queue.empty()) {
            if (clearEmptyLines) {
                clear();
            }
            return;
        }
        // The text is shown before it is removed, because front() refers to the element that
        // pop_front() destroys.
        show(queue.front());
        queue.pop_front();
    };
    // The two lines advance independently, so one can run out of texts while the other still has
    // some.
    next(topTextLocalizationDataList, [this](auto type) { viewCtrl->SetTopReminderText(type); },
         [this] { viewCtrl->ClrTopReminderText(); });
    next(bottomTextLocalizationDataList, [this](auto type) { viewCtrl->SetBottomReminderText(type); },
         [this] { viewCtrl->ClrBottomReminderText(); });
}
