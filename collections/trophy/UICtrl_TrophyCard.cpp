// The trophy card's texts.
#include "collections/trophy/UICtrl_TrophyCard.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"

// Finds the card's trophy node and its two texts once; the setters then fill the texts, and
// SetCollectedTime does nothing when its text was not found.
void UICtrl_TrophyCard::Awake() {
    Base_View_UI::Awake();
    trophyTrans = GetViewObj("Trophy");
    if (GameObject* date = GetViewObj("TEXT_Date")) {
        collectedTimeText = date->GetComponent<Text>();
    }
    if (GameObject* mode = GetViewObj("TEXT_Mode")) {
        modeText = mode->GetComponent<Text>();
    }
}

std::string UICtrl_TrophyCard::FormatCollectedDate(CustomDateTime::DateTime time) {
    // Flooring to days drops the time of day, also for times before the epoch, and no time zone is
    // applied: 2024-03-05 23:59 gives "2024/03/05". Those ten characters and the terminator fit
    // the buffer.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

void UICtrl_TrophyCard::SetCollectedTime(CustomDateTime::DateTime time) {
    if (Text* text = collectedTimeText.Get()) {
        text->SetText(FormatCollectedDate(time));
    }
}

void UICtrl_TrophyCard::SetModeText(LocalizationData::ContentType type) {
    SetTextLocalizationContent(modeText.Get(), type);
}
