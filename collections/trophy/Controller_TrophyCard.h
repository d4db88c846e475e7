// A card of the trophy room: one collected trophy with its date and mode. Cards come from the
// pool and go back to it each time the room is hidden. The card takes no taps, so a drag that
// starts on it reaches the room's scroll view below.
#pragma once

#include "collections/trophy/Controller_Trophy.h"
#include "collections/trophy/Model_TrophyCard.h"
#include "collections/trophy/UICtrl_TrophyCard.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"

class Controller_TrophyCard : public Base_Controller_GameElement<UICtrl_TrophyCard> {
public:
    void Init(Vector3 localPosition, const Model_TrophyCard::Info& info);

    Controller_Trophy* TrophyCtrl() const { return trophyCtrl.Get(); }
    const Model_TrophyCard::Info& GetInfo() const { return info; }

protected:
    void Awake() override;

private:
    Ref<Controller_Trophy> trophyCtrl;
    Model_TrophyCard::Info info;
};
