// The collect routine of the trophy-get popup.
#include "screens/trophy/Controller_TrophyGetPanel.h"

#include <algorithm>

#include "collections/trophy/Controller_TrophyArea.h"
#include "collections/trophy/Model_TrophyArea.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/EffectMgr.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "puzzle/Controller_GameEffect.h"
#include "screens/trophy/Model_TrophyGetPanel.h"

// Runs the trophy collection from showing to clean-up. OnEnable starts PlayTrophyShow, which
// builds the pooled areas one by one, lets each burst its effects through a callback, flies them
// to the target and then reports the end. The trophies, their type, the target and the finishing
// action are read from Model_TrophyGetPanel, so that record must be filled before the popup is
// shown. Areas and effects are noted in two lists as they are created; the end of the routine and
// OnDisable both recycle through these lists.
void Controller_TrophyGetPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::RESULT_POPUP));
}

void Controller_TrophyGetPanel::OnEnable() {
    // Showing the popup again starts the collection afresh; two routines at once would fill and
    // empty the same lists.
    StopRoutine(collectRoutine);
    collectRoutine = StartRoutine(PlayTrophyShow(SHOW_INTERVAL, SHOW_DELAY, FLY_TIME));
}

void Controller_TrophyGetPanel::OnDisable() {
    // Stopped before the recycling below, so that the routine cannot go on adding or moving areas
    // once the lists are emptied.
    StopRoutine(collectRoutine);
    if (!ObjectPoolMgr::HasInstance()) {
        return;  // the run is ending
    }
    // A popup hidden before its end would otherwise show these again beside the next ones.
    RecycleTrophyAreas();
    RecycleEffects();
}

Routine Controller_TrophyGetPanel::PlayTrophyShow(float showInterval, float showDelay, float flyTime) {
    Model_TrophyGetPanel* model = Model_TrophyGetPanel::Instance();
    // A copy, because the routine sleeps between trophies and the record may be refilled
    // meanwhile; count and positions then still belong to the list it started with.
    const std::vector<Model_Trophy::TrophyInfo> infos = model->TrophyInfoList;
    const int count = static_cast<int>(infos.size());
    for (int i = 0; i < count; ++i) {
        CreatTrophyArea(infos[static_cast<std::size_t>(i)],
                        Model_TrophyGetPanel::GetTrophyAreaLocalPosition(i, count));
        // The wait also follows the last trophy. With the default times, three trophies take 3 x
        // 0.2 + 1.5 = 2.1 seconds before the flight begins.
        co_await WaitForSeconds{showInterval};
    }
    co_await WaitForSeconds{showDelay};

    // Each frame moves every area the fraction k of its remaining way, k growing to 1.
    const Vector2 target{model->TrophyTargetPosition.x, model->TrophyTargetPosition.y};
    float elapsed = 0;
    // With a flight time of 0 the loop is skipped, and the lines after it still clear the backdrop
    // and finish the collection.
    while (elapsed < flyTime) {
        elapsed += Time::deltaTime();
        // Clamped so that a long last frame cannot overshoot: at k = 1 the area lands exactly on
        // the target with its x and y scale at 0.
        const float k = flyTime > 0 ? std::clamp(elapsed / flyTime, 0.0f, 1.0f) : 1.0f;
        for (const Ref<Controller_TrophyArea>& area : trophyAreaList) {
            if (Controller_TrophyArea* live = area.Get()) {
                RectTransform& rect = live->GetGameObject()->Transform();
                const Vector3 scale = rect.LocalScale();
                // The fraction applies to what is left, not to the starting size, so the movement
                // speeds up. With k at 0.2, 0.4 and 0.6 in successive frames, 0.8, then 0.48, then
                // 0.192 of the scale and the distance remain.
                rect.SetLocalScale({scale.x - k * scale.x, scale.y - k * scale.y, 1});
                const Vector2 position = rect.WorldPosition();
                // Both ends are world positions, so the recorded target does not depend on the
                // parent of the areas.
                rect.SetWorldPosition(position + (target - position) * k);
            }
        }
        // The backdrop takes 1 - k directly and so fades evenly with time, while the areas shrink
        // ever faster.
        viewCtrl->SetBackgroundImageTransparencyPercent(1 - k);
        co_await NextFrame{};
    }

    viewCtrl->SetBackgroundImageTransparencyPercent(0);
    // Everything goes back to the pool before the action and the message, so a collection they
    // start finds both lists empty.
    RecycleTrophyAreas();
    RecycleEffects();
    // Taken before the call: the action may start a new collection that refills the record.
    const std::function<void()> onFinished = model->OnCollectFinished;
    if (onFinished) {
        onFinished();
    }
    MsgMgr::Instance()->Send(Model_Message::UI::ON_ANIM_TROPHY_COLLECT_FINISHED);
}

// Takes an area from the pool, places it, and plays its change from READY to COLLECTED. Returns
// null, with nothing recorded, when the pool gives no controller. The routine ignores the result,
// so one failed area leaves the others running.
Controller_TrophyArea* Controller_TrophyGetPanel::CreatTrophyArea(const Model_Trophy::TrophyInfo& info,
                                                                  Vector3 localPosition) {
    UICtrl_TrophyArea* view = nullptr;
    Controller_TrophyArea* area = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_TrophyArea::PATH, Model_TrophyArea::NAME,
                                                   viewCtrl->GetTrophyAreaRootTransform(), view, area);
    if (area == nullptr) {
        return nullptr;
    }
    area->GetGameObject()->Transform().SetLocalPosition(localPosition);
    area->Init(Model_TrophyGetPanel::Instance()->TrophyType, false, true,
               Model_TrophyGetPanel::TROPHY_AREA_SIZE);
    area->SetTrophyInfo(info);
    if (Controller_Trophy* trophy = area->TrophyCtrl()) {
        // Set directly so that the change to COLLECTED below starts from READY, whatever state a
        // reused area was left in.
        trophy->SetStateDirect(Model_Trophy::State::READY);
    }
    // The effects burst once the area has popped to full size.
    Ref<Controller_TrophyGetPanel> self = this;
    area->RefreshState(Model_Trophy::State::COLLECTED, {}, [self, localPosition] {
        if (Controller_TrophyGetPanel* panel = self.Get()) {
            panel->PlayTrophyEffects(localPosition);
        }
    });
    // Being in this list is what makes the area take part in the flight and go back to the pool.
    trophyAreaList.emplace_back(area);
    return area;
}

// Runs once for each area that has popped, so three trophies send ON_EFFECT_POPUP_PLAY three
// times.
void Controller_TrophyGetPanel::PlayTrophyEffects(Vector3 localPosition) {
    CreatConfettiEffect(localPosition + Model_TrophyGetPanel::CONFETTI_EFFECT_LOCAL_POSITION_OFFSET,
                        {1, 1, 1});
    CreatStarEffect(localPosition + Model_TrophyGetPanel::STAR_EFFECT_LOCAL_POSITION_OFFSET, {1, 1, 1});
    MsgMgr::Instance()->Send(Model_Message::UI::ON_EFFECT_POPUP_PLAY);
}

GameObject* Controller_TrophyGetPanel::CreatConfettiEffect(Vector3 localPosition, Vector3 localScale) {
    return CreatEffect(Model_TrophyGetPanel::CONFETTI_EFFECT_PATH, Model_TrophyGetPanel::CONFETTI_EFFECT_NAME,
                       localPosition, localScale);
}

GameObject* Controller_TrophyGetPanel::CreatStarEffect(Vector3 localPosition, Vector3 localScale) {
    // The type is read when the effect is made, not when the routine starts. Every type other than
    // CLASSIC gets the challenge star.
    const bool classic = Model_TrophyGetPanel::Instance()->TrophyType == Model_Trophy::Type::CLASSIC;
    return CreatEffect(classic ? Model_TrophyGetPanel::CLASSIC_STAR_EFFECT_PATH
                               : Model_TrophyGetPanel::CHALLENGE_STAR_EFFECT_PATH,
                       classic ? Model_TrophyGetPanel::CLASSIC_STAR_EFFECT_NAME
                               : Model_TrophyGetPanel::CHALLENGE_STAR_EFFECT_NAME,
                       localPosition, localScale);
}

GameObject* Controller_TrophyGetPanel::CreatEffect(const std::string& path, const std::string& name,
                                                   Vector3 localPosition, Vector3 localScale) {
    UICtrl_GameEffect* view = nullptr;
    Controller_GameEffect* effect = nullptr;
    // Effects hang under the popup's own object, not under the area, so the flight neither moves
    // nor shrinks them.
    ObjectPoolMgr::Instance()->GetObjWithComponent(path, name, GetGameObject(), view, effect);
    if (effect == nullptr) {
        return nullptr;
    }
    effect->Init(localPosition, Model_UI::SORTING_LAYER_NAME,
                 Model_UI::Order(Model_UI::SortingOrder::RESULT_POPUP_ELEMENT_1_EFFECT), localScale, false);
    effectList.emplace_back(effect->GetGameObject());
    return effect->GetGameObject();
}

void Controller_TrophyGetPanel::RecycleTrophyAreas() {
    for (const Ref<Controller_TrophyArea>& area : trophyAreaList) {
        ObjectPoolMgr::Instance()->RecycleGameCtrlObj(area.Get());
    }
    // Clearing makes a second call harmless: after a full run, OnDisable comes through here again
    // and finds nothing to return.
    trophyAreaList.clear();
}

void Controller_TrophyGetPanel::RecycleEffects() {
    for (const Ref<GameObject>& effect : effectList) {
        ObjectPoolMgr::Instance()->RecycleObj(effect.Get());
    }
    effectList.clear();
}
