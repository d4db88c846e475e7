// Announcing page drags of the theme panel.
#include "screens/theme/UICtrl_ThemePanelScroll.h"

#include "framework/Model_Message.h"

UICtrl_ThemePanelScroll::UICtrl_ThemePanelScroll()
    : PageDragRelay(Model_Message::UI::ON_SCROLL_THEME_PAGE_DRAG_START,
                    Model_Message::UI::ON_SCROLL_THEME_PAGE_DRAG_END) {}
