// Announcing page drags of the trophy room.
#include "screens/trophy/UICtrl_TrophyRoomPanelScroll.h"

#include "framework/Model_Message.h"

UICtrl_TrophyRoomPanelScroll::UICtrl_TrophyRoomPanelScroll()
    : PageDragRelay(Model_Message::UI::ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_START,
                    Model_Message::UI::ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_END) {}
