// The view of a trophy card: the trophy node "Trophy", the collection date "TEXT_Date" and the
// mode's name "TEXT_Mode".
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/Base_View_UI.h"
#include "framework/CustomDateTime.h"

class UICtrl_TrophyCard : public Base_View_UI {
public:
    static inline const std::string COLLECTED_DATE_FORMAT = "yyyy/MM/dd";

    // "yyyy/MM/dd": four-digit year, month and day always two digits.
    static std::string FormatCollectedDate(CustomDateTime::DateTime time);

    void SetCollectedTime(CustomDateTime::DateTime time);
    void SetModeText(LocalizationData::ContentType type);

    GameObject* TrophyTrans() const { return trophyTrans.Get(); }
    Text* CollectedTimeText() const { return collectedTimeText.Get(); }
    Text* ModeText() const { return modeText.Get(); }

protected:
    void Awake() override;

private:
    Ref<GameObject> trophyTrans;
    Ref<Text> collectedTimeText;
    Ref<Text> modeText;
};
