// The drag listener of the trophy room's scroll view: the start and the end of a drag become the
// room's page-drag messages.
#pragma once

#include "screens/widgets/PageDragRelay.h"

class UICtrl_TrophyRoomPanelScroll : public PageDragRelay {
public:
    UICtrl_TrophyRoomPanelScroll();
};
