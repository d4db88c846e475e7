// The trophy room: every collected trophy as a card with its date, oldest first, nine to a page.
// Pages turn with the page buttons or a drag; the share button shares the number of trophies.
// Cards are rebuilt each time the room is shown and go back to the pool when it is hidden.
// Sharing goes through ShareGameHook, which the screen catalogue connects to the share sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "collections/trophy/Model_TrophyCard.h"
#include "engine/math/Vector3.h"
#include "framework/Base_Controller_UI.h"
#include "screens/trophy/UICtrl_TrophyRoomPanel.h"

class Controller_TrophyRoomPanel : public Base_Controller_UI<UICtrl_TrophyRoomPanel> {
public:
    // Shares the game with an extra line (the service adds title, product name and store link).
    using ShareGame = std::function<void(const std::string& externalDescription)>;
    // Empty until the app connects it; sharing then only announces ON_GAME_SHARED.
    static ShareGame& ShareGameHook();
    static inline const std::string SHARE_FROM = "TrophyRoom";

    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

    // Pages for the collected trophies (at least one) and the content as wide as they are.
    void SetPagePara();
    void JumpToPage(int pageIndex);
    void SwitchToSpecifiedPage(int pageIndex);
    void RefreshPageButtonState();
    float GetSpecifiedPageHorizontalPos(int pageIndex) const;
    // The scroll position between two neighbouring pages; 0 with one page.
    float GetPageHorizontalNormalizedDis() const;
    void SwitchToNextPage();
    void SwitchToPreviousPage();
    // Every collected trophy, challenge then classic, sorted by collection time (oldest first).
    static std::vector<Model_TrophyCard::Info> GetTrophyCardInfoList();
    void CreatTrophyCards();
    GameObject* CreatTrophyCard(int index, const Model_TrophyCard::Info& info);
    Vector3 GetCardLocalPosition(int index) const;
    void RecycleTrophyCards();
    void HandleOnDragStart();
    void HandleOnDragEnd();
    void HandleOnShareClicked();

    // The text shared from the room for `trophyCount` trophies.
    static std::string GetShareText(int trophyCount);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        const std::string& message;
        void (Controller_TrophyRoomPanel::*handler)();
    };
    static const std::vector<Binding>& Bindings();

    float dragStartPosition = 0;
};
