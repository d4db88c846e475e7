// A trophy area's logic: it initialises its trophy and moves area and trophy to a state
// together, with or without animation.
#pragma once

#include <functional>

#include "collections/trophy/Controller_Trophy.h"
#include "collections/trophy/UICtrl_TrophyArea.h"
#include "engine/core/Ref.h"
#include "framework/Base_Controller_GameElement.h"

class Controller_TrophyArea : public Base_Controller_GameElement<UICtrl_TrophyArea> {
public:
    using Type = Model_Trophy::Type;
    using State = Model_Trophy::State;

    // The trophy at rest scale 1; the area at `scale`, or at 0 when it will pop in. Disabled look.
    void Init(Type type, bool isClickable, bool isPopupAnim, float scale);
    void SetTrophyInfo(const Model_Trophy::TrophyInfo& info);
    // Area and trophy at once.
    void SetState(State state);
    // The trophy animates over TROPHY_REFRESH_TIME (then `onTrophyRefreshComplete`); the area
    // over its own animation (then `onAreaChangeComplete`, at once for DISABLE).
    void RefreshState(State state, std::function<void()> onTrophyRefreshComplete,
                      std::function<void()> onAreaChangeComplete);

    Controller_Trophy* TrophyCtrl() const { return trophyCtrl.Get(); }

    static constexpr float TROPHY_REFRESH_TIME = 1.0f;

protected:
    void Awake() override;

private:
    void ChangeAreaState(State state, std::function<void()> onComplete);

    Ref<Controller_Trophy> trophyCtrl;
};
