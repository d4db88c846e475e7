// The trophy room's paging: nine cards a page in rows of three, the share of a page a drag must
// cover to turn it, and the room's current pages and cards.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"

class Model_TrophyRoomPanel : public Singleton<Model_TrophyRoomPanel> {
public:
    struct CardArrange {
        int numPerPage;
        int numPerCol;  // cards in a row
        float horizontalDis;
        float verticalDis;
    };

    static constexpr float DRAG_MOVE_STEP_LEN = 0.1f;
    static constexpr CardArrange TROPHY_CARD_ARRANGE{9, 3, 30, 60};

    int ShowPageNum = 1;
    int ShowPageIndex = 0;
    // The card objects shown now, in page order.
    std::vector<Ref<GameObject>> CardList;
};
