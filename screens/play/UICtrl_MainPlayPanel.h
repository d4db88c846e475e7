// The play screen's view: the level badge, the coin box, the prop buttons with their looks, skip,
// restart, settings and theme, the two reminder bubbles and the mask. Every button only sends
// its message.
#pragma once

#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "framework/Base_View_UI.h"
#include "game/Model_MainPlayPanel.h"
#include "screens/play/PropButtonView.h"

class Text;

class UICtrl_MainPlayPanel : public Base_View_UI {
public:
    using PropButtonType = Model_MainPlayPanel::PropButtonType;
    using PropButtonState = Model_MainPlayPanel::PropButtonState;

    void RegistButtonClickAction() override;

    // Nothing for a type without a button.
    void SetPropButtonViewState(PropButtonType type, PropButtonState state, int leftNum, int costValue);
    void SetLevelText(int level);
    void SetSkipCostText(int cost);
    void SetMaskState(bool shown);
    void SetNoMoreMoveRemindState(bool shown);
    // The bubble's words: "no more moves" (TIP_NO_MOVE, as it starts) or the dead-end warning's
    // "no way out" (TIP_NO_WAY_OUT); the text is set only when it changes.
    void SetNoMoreMoveRemindText(LocalizationData::ContentType type);
    LocalizationData::ContentType NoMoreMoveRemindText() const { return noMoreMoveRemindText; }
    void SetThemeExpRemindState(bool shown);
    GameObject* GetCoinBoxTransform() const { return coinBoxTrans.Get(); }

    const PropButtonView* PropButton(PropButtonType type) const;
    bool IsMaskShown() const;
    bool IsNoMoreMoveRemindShown() const;
    bool IsThemeExpRemindShown() const;
    std::string SkipCostText() const;
    std::string LevelText() const;

protected:
    void Awake() override;
    // The four localized texts are set once, when the view first starts.
    void Start() override;

private:
    Ref<GameObject> themeExpReminderTrans;
    Ref<GameObject> addContainerReminderTrans;
    Ref<GameObject> maskTrans;
    Ref<GameObject> coinBoxTrans;
    Ref<GameObject> skipButtonTrans;
    Ref<Text> levelShowText;
    Ref<Text> skipButtonCostText;
    std::map<PropButtonType, std::unique_ptr<PropButtonView>> propButtonViewDict;
    LocalizationData::ContentType noMoreMoveRemindText = LocalizationData::ContentType::TIP_NO_MOVE;
};
