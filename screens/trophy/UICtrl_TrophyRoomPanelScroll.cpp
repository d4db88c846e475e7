// Announcing page drags.
#include "screens/trophy/UICtrl_TrophyRoomPanelScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

void UICtrl_TrophyRoomPanelScroll::Awake() {
    scrollRect = GetGameObject()->GetComponent<ScrollRect>();
    if (ScrollRect* scroll = scrollRect.Get()) {
        beginListener = scroll->onBeginDrag.AddListener(
            [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_START); });
        endListener = scroll->onEndDrag.AddListener(
            [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_SCROLL_TROPHY_ROOM_PAGE_DRAG_END); });
    }
}

void UICtrl_TrophyRoomPanelScroll::OnDestroy() {
    if (ScrollRect* scroll = scrollRect.Get()) {
        scroll->onBeginDrag.RemoveListener(beginListener);
        scroll->onEndDrag.RemoveListener(endListener);
    }
}
