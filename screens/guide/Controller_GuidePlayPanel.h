// The guide panel over the guided levels: two instruction lines that move on as the player lifts
// tubes, a hand that taps the tube to use next on the first level, and the skip button. When the
// last guide level is won, or skip is tapped, the guide is marked finished and the flow opens
// the first real level.
#pragma once

#include <deque>

#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "framework/LocalizationData.h"
#include "screens/guide/UICtrl_GuidePlayPanel.h"

class BaseSortMgr;
class Controller_Container;
class Controller_GuideHand;

class Controller_GuidePlayPanel : public Base_Controller_UI<UICtrl_GuidePlayPanel> {
public:
    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

    void HandleOnLevelStart();
    void HandleOnContainerMoveUp();
    void HandleOnContainerMoveBack();
    void HandleOnLevelFinished();
    void FinishClassicGuide();
    // Places the hand on the tube to tap next: the first one with something to pour while
    // nothing is lifted, else the first one other than the lifted tube.
    void RemindNextStep();

    Controller_GuideHand* GuideHandCtrl() const;
    Controller_Container* GuideClickContainerCtrl() const;
    bool IsContainerClickGuideNeeded() const { return isContainerClickGuideNeeded; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using ContentQueue = std::deque<LocalizationData::ContentType>;
    void ShowNextTexts(bool clearEmptyLines);

    Ref<BaseSortMgr> sortMgr;
    Ref<Controller_GuideHand> guideHandCtrl;
    Ref<Controller_Container> guideClickContainerCtrl;
    Ref<Controller_Container> latestChosenContainer;
    bool isContainerClickGuideNeeded = false;
    ContentQueue topTextLocalizationDataList;
    ContentQueue bottomTextLocalizationDataList;
};
