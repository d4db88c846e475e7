// Base of every controller component. `HandleOnRecycle` runs when the controller's object goes
// back to the pool through ObjectPoolMgr::RecycleGameCtrlObj.
#pragma once

#include "engine/core/Component.h"

class Base_Controller : public Component {
public:
    virtual void HandleOnRecycle() {}
};
