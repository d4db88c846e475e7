// The full-screen confetti of a solved guided level. Pooled: the sort manager that makes it
// returns it to the pool when the level ends or restarts.
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"
#include "puzzle/UICtrl_GameEffect.h"

class Controller_GameEffect : public Base_Controller_GameElement<UICtrl_GameEffect> {
public:
    void Init(Vector3 localPosition, const std::string& layerName, int sortingOrder, Vector3 localScale,
              bool isLoop);
    void StopEffect();
};
