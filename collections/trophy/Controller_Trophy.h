// One trophy's logic: its kind, its record and its state, moved DISABLE -> READY -> COLLECTED
// with animations or set at once. A trophy that takes taps sends ON_TROPHY_CLICKED with its node.
#pragma once

#include <functional>
#include <string>

#include "collections/trophy/Model_Trophy.h"
#include "collections/trophy/UICtrl_Trophy.h"
#include "framework/Base_Controller_GameElement.h"

class Controller_Trophy : public Base_Controller_GameElement<UICtrl_Trophy> {
public:
    using Type = Model_Trophy::Type;
    using State = Model_Trophy::State;
    using TrophyInfo = Model_Trophy::TrophyInfo;

    // The kind's picture, the rest scale of every animation and whether a tap counts.
    void Init(Type trophyType, float initScale, bool clickable);
    // The star level, the info text and the look of the trophy's season or milestone.
    void SetInfo(const TrophyInfo& info);
    // Stops every animation and shows the state's look at once.
    void SetStateDirect(State newState);
    // DISABLE -> READY: the cup colours in, then pulses; READY -> COLLECTED: the stars drop in;
    // any -> DISABLE: greyed, bouncing in from nothing. The same state does nothing (and
    // `onComplete` is not called); DISABLE -> COLLECTED and COLLECTED -> READY are refused.
    void SetStateWithAnim(State newState, float duration, std::function<void()> onComplete);
    void SetRaycastTargetState(bool isTarget);

    // The kind's info format with the key: "S3" for season 3, "Lv500"; empty without a format.
    static std::string GetInfoText(Type trophyType, int key);

    bool IsClickable() const { return isClickable; }
    State GetState() const { return state; }
    Type GetType() const { return type; }
    const TrophyInfo& GetTrophyInfo() const { return trophyInfo; }

protected:
    void Awake() override;
    // A ready trophy shown again pulses again (hiding stopped its animations).
    void OnEnable() override;

private:
    void HandleOnClicked();

    bool isClickable = false;
    Type type = Type::CHALLENGE;
    TrophyInfo trophyInfo;
    State state = State::DISABLE;
};
