// The burst of confetti and streamers thrown out of a tube as it closes. Pooled: the tube that
// makes it returns it to the pool.
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"
#include "puzzle/UICtrl_ContainerEffect.h"

class Controller_ContainerEffect : public Base_Controller_GameElement<UICtrl_ContainerEffect> {
public:
    // Places the burst, gives every particle renderer the sorting, sets looping and plays it.
    void Init(Vector3 localPosition, const std::string& layerName, int sortingOrder, Vector3 localScale,
              bool isLoop);
    void StopEffect();
    // Start speed and cone angle of the confetti and streamer systems for a tube of that
    // capacity; nothing for a capacity without tuning.
    void SetEffectDataByCapacity(int capacity);
};
