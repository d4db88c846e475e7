// A component that colours the drawing of its node and everything below it (a button dims its
// subtree while disabled). The drawer multiplies the tints of a node's ancestors together.
#pragma once

#include "engine/math/Color.h"

class SubtreeTint {
public:
    virtual ~SubtreeTint() = default;
    // Multiplied channel by channel into every graphic of the subtree; white leaves it as it is.
    virtual Color StateTint() const = 0;
};
