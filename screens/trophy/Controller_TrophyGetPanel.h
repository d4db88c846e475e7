// The trophy-get popup: each time it is shown it plays the collect routine for the trophies the
// main screen handed over in Model_TrophyGetPanel. The trophies appear one after another and
// pop with their effects, wait, then fly to the trophy-room button while the backdrop clears;
// at the end the popup runs OnCollectFinished and sends ON_ANIM_TROPHY_COLLECT_FINISHED (the flow
// then hides it). Areas and effects come from the pool and go back to it at the end, or when the
// popup is hidden before the end.
#pragma once

#include <vector>

#include "collections/trophy/Model_Trophy.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/Base_Controller_UI.h"
#include "screens/trophy/UICtrl_TrophyGetPanel.h"

class Controller_TrophyArea;

class Controller_TrophyGetPanel : public Base_Controller_UI<UICtrl_TrophyGetPanel> {
public:
    static constexpr float SHOW_INTERVAL = 0.2f;
    static constexpr float SHOW_DELAY = 1.5f;
    static constexpr float FLY_TIME = 0.5f;

    // The collect routine: areas `showInterval` apart, a pause of `showDelay`, a flight of
    // `flyTime`.
    Routine PlayTrophyShow(float showInterval, float showDelay, float flyTime);
    Controller_TrophyArea* CreatTrophyArea(const Model_Trophy::TrophyInfo& info, Vector3 localPosition);
    void PlayTrophyEffects(Vector3 localPosition);
    GameObject* CreatConfettiEffect(Vector3 localPosition, Vector3 localScale);
    GameObject* CreatStarEffect(Vector3 localPosition, Vector3 localScale);
    void RecycleTrophyAreas();
    void RecycleEffects();

    const std::vector<Ref<Controller_TrophyArea>>& TrophyAreaList() const { return trophyAreaList; }
    const std::vector<Ref<GameObject>>& EffectList() const { return effectList; }
    bool IsCollecting() const { return IsRoutineRunning(collectRoutine); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    GameObject* CreatEffect(const std::string& path, const std::string& name, Vector3 localPosition,
                            Vector3 localScale);

    std::vector<Ref<Controller_TrophyArea>> trophyAreaList;
    std::vector<Ref<GameObject>> effectList;
    RoutineHandle collectRoutine;
};
