// The play screen's model, starting with its props. It lives in game/ because the player data's
// prop price table is keyed by the prop, and game/ cannot include the screens.
#pragma once

#include <cstdint>

#include "framework/Singleton.h"

class Model_MainPlayPanel : public Singleton<Model_MainPlayPanel> {
public:
    // Loops over all props run in this order.
    enum class PropButtonType : std::int32_t {
        ADD_CONTAINER = 0,  // an extra empty tube
        BACK_PRESTEP = 1,   // undo the last pour
        REMIND_NEXT = 2,    // hint
    };

private:
    friend class Singleton<Model_MainPlayPanel>;
    Model_MainPlayPanel() = default;
};
