// The burst of confetti and streamers thrown out of a tube as it closes. Pooled: the tube that
// makes it returns it to the pool.
#pragma once

#include "puzzle/Base_Controller_Effect.h"
#include "puzzle/UICtrl_ContainerEffect.h"

class Controller_ContainerEffect : public Base_Controller_Effect<UICtrl_ContainerEffect> {
public:
    // Start speed and cone angle of the confetti and streamer systems for a tube of that
    // capacity; nothing for a capacity without tuning.
    void SetEffectDataByCapacity(int capacity);
};
