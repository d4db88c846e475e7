// The play screen's model, starting with its props. It lives in game/ because the player data's
// prop price table is keyed by the prop, and game/ cannot include the screens.
#pragma once

#include <cstdint>
#include <map>

#include "framework/Singleton.h"

class Model_MainPlayPanel : public Singleton<Model_MainPlayPanel> {
public:
    // Loops over all props run in this order.
    enum class PropButtonType : std::int32_t {
        ADD_CONTAINER = 0,  // an extra empty tube
        BACK_PRESTEP = 1,   // undo the last pour
        REMIND_NEXT = 2,    // hint
    };
    static constexpr PropButtonType PROP_BUTTON_TYPES[] = {PropButtonType::ADD_CONTAINER, PropButtonType::BACK_PRESTEP,
                                                          PropButtonType::REMIND_NEXT};

    // How a prop can be used now, which is also how its button looks.
    enum class PropButtonState : std::int32_t {
        DISABLE = 0,           // cannot be used now
        SUFFICIENT_STOCK = 1,  // the player owns at least one
        USE_BY_COIN = 2,       // no stock, enough coins for the price
        USE_BY_AD = 3,         // no stock and too few coins
    };

    struct PropButtonInfo {
        bool isForbidden = false;
        PropButtonState state = PropButtonState::DISABLE;
    };

    // The only record of each prop button's state: taps read it from here, never from the view.
    std::map<PropButtonType, PropButtonInfo> PropButtonInfoDict = {
        {PropButtonType::ADD_CONTAINER, {}},
        {PropButtonType::BACK_PRESTEP, {}},
        {PropButtonType::REMIND_NEXT, {}},
    };

private:
    friend class Singleton<Model_MainPlayPanel>;
    Model_MainPlayPanel() = default;
};
