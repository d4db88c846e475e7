// The drag listener of the trophy room's scroll view: the start and the end of a drag become the
// room's page-drag messages.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ScrollRect;

class UICtrl_TrophyRoomPanelScroll : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<ScrollRect> scrollRect;
    std::uint64_t beginListener = 0;
    std::uint64_t endListener = 0;
};
