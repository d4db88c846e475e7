// The drag listener of the theme panel's scroll view: the start and the end of a drag become
// ON_SCROLL_THEME_PAGE_DRAG_START and ON_SCROLL_THEME_PAGE_DRAG_END.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ScrollRect;

class UICtrl_ThemePanelScroll : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<ScrollRect> scrollRect;
    std::uint64_t beginListener = 0;
    std::uint64_t endListener = 0;
};
