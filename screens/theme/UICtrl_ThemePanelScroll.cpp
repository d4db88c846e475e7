// Announcing page drags of the theme panel.
#include "screens/theme/UICtrl_ThemePanelScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

void UICtrl_ThemePanelScroll::Awake() {
    scrollRect = GetGameObject()->GetComponent<ScrollRect>();
    if (ScrollRect* scroll = scrollRect.Get()) {
        beginListener = scroll->onBeginDrag.AddListener(
            [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_SCROLL_THEME_PAGE_DRAG_START); });
        endListener = scroll->onEndDrag.AddListener(
            [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_SCROLL_THEME_PAGE_DRAG_END); });
    }
}

void UICtrl_ThemePanelScroll::OnDestroy() {
    if (ScrollRect* scroll = scrollRect.Get()) {
        scroll->onBeginDrag.RemoveListener(beginListener);
        scroll->onEndDrag.RemoveListener(endListener);
    }
}
