// Announcing page drags.
#include "screens/widgets/PageDragRelay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "framework/MsgMgr.h"

// Forwards a scroll view's drag start and end to the message bus. Awake adds one listener to each
// event and keeps the returned ids; OnDestroy needs those ids to remove them, because both lambdas
// capture this component.
PageDragRelay::PageDragRelay(const std::string& dragStartMessage, const std::string& dragEndMessage)
    : dragStart(dragStartMessage), dragEnd(dragEndMessage) {}

void PageDragRelay::Awake() {
    scrollRect = GetGameObject()->GetComponent<ScrollRect>();
    if (ScrollRect* scroll = scrollRect.Get()) {
        beginListener = scroll->onBeginDrag.AddListener([this] { MsgMgr::Instance()->Send(dragStart); });
        endListener = scroll->onEndDrag.AddListener([this] { MsgMgr::Instance()->Send(dragEnd); });
    }
}

void PageDragRelay::OnDestroy() {
    // Empty when Awake found no scroll view or the view went first.
    if (ScrollRect* scroll = scrollRect.Get()) {
        scroll->onBeginDrag.RemoveListener(beginListener);
        scroll->onEndDrag.RemoveListener(endListener);
    }
}
