// Following the stored coin count, the claim animations and the count routine.
#include "screens/widgets/CoinBoxCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "game/DataMgr.h"

// Keeps a coin display in step with the stored coin count. A change message leads to
// HandleOnCoinNumChanged, which compares the stored count with coinNum and starts a rise or a
// fall; a rise also adds a claim animation. Both go through a queue into the AddCoinText routine,
// which steps the shown number to its target. During a count coinNum already holds the target,
// while shownCoinNum follows what is on screen.
void CoinBoxCtrl::Awake() {
    GameObject* self = GetGameObject();
    canvas = self->GetComponent<Canvas>();
    if (!canvas) {
        canvas = self->AddComponent<Canvas>();
    }
    if (GameObject* text = self->FindChild("IMG_Background/TEXT_Value")) {
        coinNumText = text->GetComponent<Text>();
    }
}

void CoinBoxCtrl::Init(CarryPanel panel, const std::string& sortingLayerName, int sortingOrder) {
    // Used only as the payload of the finish message, which tells listeners which panel's box has
    // finished counting.
    carryPanel = panel;
    if (Canvas* own = canvas.Get()) {
        own->SetOverrideSorting(true);
        own->SetSortingLayerName(sortingLayerName);
        own->SetSortingOrder(sortingOrder);
    }
}

void CoinBoxCtrl::OnEnable() {
    // A box shown again jumps to the stored count without animation.
    coinNum = DataMgr::Instance()->CoinNum();
    ShowCoinNum(coinNum);
    MsgMgr::Instance()->Register(Model_Message::Data::ON_COIN_NUM_CHANGED, this, &CoinBoxCtrl::HandleOnCoinNumChanged);
}

void CoinBoxCtrl::OnDisable() {
    // Claim animations are destroyed here, not pooled: they stay under the box until then.
    for (const Ref<GameObject>& anim : coinClaimAnimList) {
        Object::Destroy(anim.Get());
    }
    coinClaimAnimList.clear();
    // Dropped together with the running routine, so no count from before the box was hidden
    // resumes when it is shown again.
    coinAddTextAnimQueue.clear();
    StopRoutine(coinAddTextRoutine);  // no finish message for a count cut short
    if (MsgMgr::HasInstance()) {
        MsgMgr::Instance()->Remove(Model_Message::Data::ON_COIN_NUM_CHANGED, this,
                                   &CoinBoxCtrl::HandleOnCoinNumChanged);
    }
}

void CoinBoxCtrl::HandleOnCoinNumChanged() {
    const int target = DataMgr::Instance()->CoinNum();
    if (target == coinNum) {
        return;
    }
    if (target > coinNum) {
        IncCoinNum(target);
    } else {
        DecCoinNum(target);
    }
    // Set last, because IncCoinNum and DecCoinNum read coinNum as the value to count from.
    coinNum = target;
}

void CoinBoxCtrl::IncCoinNum(int target) {
    // The comparison is strict: with a base of 20, a gain of 20 is NORMAL and a gain of 21 is
    // MULTI. The type selects both the claim animation and the delay before the number moves.
    const AnimType type =
        target - coinNum > DataMgr::Instance()->LevelPassBaseCoin() ? AnimType::MULTI : AnimType::NORMAL;
    const CoinClaimAnimInfo& info = COIN_CLAIM_ANIM_DICT.at(type);
    // If the pool gives no object, only the animation is left out; the count below still runs.
    if (GameObject* anim = ObjectPoolMgr::Instance()->GetObj(info.path, info.name, GetGameObject())) {
        anim->Transform().SetLocalPosition({0, 0, 0});
        anim->Transform().SetLocalScale({1, 1, 1});
        coinClaimAnimList.emplace_back(anim);
    }
    coinAddTextAnimQueue.push_back({coinNum, target, TEXT_ANIM_PLAY_DELAY_DICT.at(type)});
    PlayCoinAddTextAnim();
}

void CoinBoxCtrl::DecCoinNum(int target) {
    // A fall has no claim animation to wait for, so its delay is 0.
    coinAddTextAnimQueue.push_back({coinNum, target, 0.0f});
    PlayCoinAddTextAnim();
}

void CoinBoxCtrl::PlayCoinAddTextAnim() {
    if (coinAddTextAnimQueue.empty()) {
        return;
    }
    // A newer count replaces one still running; it starts from the value that one headed for.
    const CoinAddTextAnim next = coinAddTextAnimQueue.front();
    // Each push is followed at once by this method, so the entry taken here is the one just added
    // and the queue is empty again afterwards.
    coinAddTextAnimQueue.pop_front();
    StopRoutine(coinAddTextRoutine);
    coinAddTextRoutine = StartRoutine(AddCoinText(next.startValue, next.endValue, next.delay));
}

Routine CoinBoxCtrl::AddCoinText(int start, int end, float delay) {
    if (delay > 0) {
        co_await WaitForSeconds{delay};
    }
    const bool counting = start < end;
    if (counting) {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_COIN_INC_START);
    }
    double value = start;
    // Kept as a double so that a change smaller than the number of steps still moves; integer
    // division would make the step 0 and the loop endless.
    const double step = static_cast<double>(end - start) / COUNT_STEPS;
    // Ends once the rest is no more than one step, and the exact target is shown after the loop,
    // so rounding cannot leave the number off. With start equal to end both sides are 0 and the
    // loop is skipped.
    while (std::abs(value - end) > std::abs(step)) {
        co_await WaitForSeconds{COUNT_STEP_TIME};
        value += step;
        ShowCoinNum(static_cast<int>(value));
    }
    ShowCoinNum(end);
    if (counting) {
        MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_COIN_INC_FINISHED, carryPanel);
    }
}

void CoinBoxCtrl::ShowCoinNum(int value) {
    // Recorded even when the text is missing, so the value stays readable without a label.
    shownCoinNum = value;
    if (Text* text = coinNumText.Get()) {
        text->SetText(std::to_string(value));
    }
}

// Counts only the references that still point to an object, since an animation may be gone while
// its entry remains in the list.
std::size_t CoinBoxCtrl::ClaimAnimCount() const {
    return static_cast<std::size_t>(
        std::count_if(coinClaimAnimList.begin(), coinClaimAnimList.end(), [](const auto& anim) { return bool(anim); }));
}
