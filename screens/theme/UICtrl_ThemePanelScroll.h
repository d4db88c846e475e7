// The drag listener of the theme panel's scroll view: the start and the end of a drag become
// ON_SCROLL_THEME_PAGE_DRAG_START and ON_SCROLL_THEME_PAGE_DRAG_END.
#pragma once

#include "screens/widgets/PageDragRelay.h"

class UICtrl_ThemePanelScroll : public PageDragRelay {
public:
    UICtrl_ThemePanelScroll();
};
