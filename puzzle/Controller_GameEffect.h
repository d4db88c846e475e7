// The full-screen confetti of a solved guided level. Pooled: the sort manager that makes it
// returns it to the pool when the level ends or restarts.
#pragma once

#include "puzzle/Base_Controller_Effect.h"
#include "puzzle/UICtrl_GameEffect.h"

class Controller_GameEffect : public Base_Controller_Effect<UICtrl_GameEffect> {};
