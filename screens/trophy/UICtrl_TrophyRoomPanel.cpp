// The trophy room's parts, page buttons and page tween.
#include "screens/trophy/UICtrl_TrophyRoomPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "screens/trophy/UICtrl_TrophyRoomPanelScroll.h"

namespace {

// Finds the trophy room's parts by path, turns its button clicks into messages and shows the
// paging state it is given. Awake looks up the scroll view, page buttons and page number once and
// keeps references; the setters and getters then work through these and tolerate a missing part.
// Clicks go out over MsgMgr, and the view changes no page by itself: the new state comes back
// through SetPageButtonState and SetPageText.
Text* TextAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
}

// The lambda captures the message by value, so a click long after this call still has its own copy
// to send.
void SendOnClick(GameObject* button, const std::string& message) {
    Base_View_UI::AddButtonClickListener(button, [message] { MsgMgr::Instance()->Send(message); });
}

Button* ButtonAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Button>() : nullptr;
}

}  // namespace

void UICtrl_TrophyRoomPanel::Awake() {
    Base_View_UI::Awake();
    GameObject* scroll = GetViewObj("SCROLL_Trophys");
    // Added only when the scroll object has none yet, so a template that already carries the
    // listener does not get a second one announcing the same drag.
    if (scroll != nullptr && scroll->GetComponent<UICtrl_TrophyRoomPanelScroll>() == nullptr) {
        scroll->AddComponent<UICtrl_TrophyRoomPanelScroll>();
    }
    // Either argument may be null here; the page calls then do nothing or read as zero.
    pages.Bind(scroll != nullptr ? scroll->GetComponent<ScrollRect>() : nullptr,
               GetViewObj("SCROLL_Trophys/Viewport/Content"));
    previousPageButton = ButtonAt(*this, "SCROLL_Trophys/PageButtons/BUT_PreviousPage");
    nextPageButton = ButtonAt(*this, "SCROLL_Trophys/PageButtons/BUT_NextPage");
    pageText = TextAt(*this, "SCROLL_Trophys/PageButtons/TEXT_Page");
}

void UICtrl_TrophyRoomPanel::Start() {
    using Type = LocalizationData::ContentType;
    SetTextLocalizationContent(TextAt(*this, "TEXT_Title"), Type::TITLE_TROPHY_ROOM);
    SetTextLocalizationContent(TextAt(*this, "BUT_Share/TEXT_Name"), Type::TIP_SHARE);
}

void UICtrl_TrophyRoomPanel::RegistButtonClickAction() {
    using UI = Model_Message::UI;
    SendOnClick(GetViewObj("SCROLL_Trophys/PageButtons/BUT_PreviousPage"),
                UI::ON_BTN_TROPHY_ROOM_PREVIOUS_PAGE_CLICKED);
    SendOnClick(GetViewObj("SCROLL_Trophys/PageButtons/BUT_NextPage"),
                UI::ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED);
    SendOnClick(GetViewObj("BUT_Share"), UI::ON_BTN_TROPHY_ROOM_SHARE_CLICKED);
    SendOnClick(GetViewObj("BUT_Back"), UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED);
}

// Both buttons stay in place and only change whether they can be pressed. A button that was not
// found is skipped without affecting the other.
void UICtrl_TrophyRoomPanel::SetPageButtonState(bool previousEnabled, bool nextEnabled) {
    if (Button* previous = previousPageButton.Get()) {
        previous->SetInteractable(previousEnabled);
    }
    if (Button* next = nextPageButton.Get()) {
        next->SetInteractable(nextEnabled);
    }
}

void UICtrl_TrophyRoomPanel::SetPageText(int pageNumber) {
    if (Text* text = pageText.Get()) {
        text->SetText(std::to_string(pageNumber));
    }
}

// A missing button reads as disabled, the same answer as for one that cannot be pressed.
bool UICtrl_TrophyRoomPanel::IsPreviousPageEnabled() const {
    const Button* previous = previousPageButton.Get();
    return previous != nullptr && previous->Interactable();
}

bool UICtrl_TrophyRoomPanel::IsNextPageEnabled() const {
    const Button* next = nextPageButton.Get();
    return next != nullptr && next->Interactable();
}

std::string UICtrl_TrophyRoomPanel::PageText() const {
    const Text* text = pageText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
