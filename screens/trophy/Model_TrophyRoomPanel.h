// The trophy room's paging: nine cards a page in rows of three, the share of a page a drag must
// cover to turn it, and the room's current pages and cards.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "screens/widgets/CardPageLayout.h"

class Model_TrophyRoomPanel : public Singleton<Model_TrophyRoomPanel> {
public:
    using CardArrange = CardPageLayout::CardArrange;

    static constexpr float DRAG_MOVE_STEP_LEN = CardPageLayout::DRAG_MOVE_STEP_LEN;
    static constexpr CardArrange TROPHY_CARD_ARRANGE = CardPageLayout::CARD_ARRANGE;

    int ShowPageNum = 1;
    int ShowPageIndex = 0;
    // The card objects shown now, in page order.
    std::vector<Ref<GameObject>> CardList;
};
