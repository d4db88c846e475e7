// Filling the challenge card.
#include "screens/main/Controller_ChallengeCardNew.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "screens/widgets/TextureProgressBarCtrl.h"

// Both entry points copy the given data and repaint the whole card from that copy: progress, left
// time, trophy picture, then button. The copy matters after the repaint too, because the main
// panel compares its SeasonLeftTime with the clock to decide when to fill the card again.
void Controller_ChallengeCardNew::SetData(const Data& newData) {
    SetDataDirect(newData);
}

void Controller_ChallengeCardNew::RefreshData(const Data& newData, std::function<void()>) {
    SetDataDirect(newData);
}

void Controller_ChallengeCardNew::SetDataDirect(const Data& newData) {
    data = newData;
    if (data.IsLevelAllClear) {
        SetProgressAllClear();
    } else {
        SetProgress(data.CurrentLevel, data.TrophyLevel);
    }
    SetLeftTime(data.SeasonLeftTime);
    viewCtrl->SetTrophySprite(
        Model_Trophy::Instance()->GetTrophySprite(Model_Trophy::Type::CHALLENGE, data.TrophyInfo.Key));
    // Zero already counts as ended, the same bound at which the left-time text turns empty, so the
    // time and the button change together.
    SetButtonState(data.SeasonLeftTime <= CustomDateTime::TimeSpan::zero(), data.IsLevelAllClear);
}

// SetProgress draws (current - 1) / trophy, so level 100 of 100 would stop at 0.99; a finished
// season sets the bar to 1 itself.
void Controller_ChallengeCardNew::SetProgressAllClear() {
    viewCtrl->SetProgressText(LocalizationData::ContentType::TIP_CHALLENGE_MODE_COMPLETED);
    if (TextureProgressBarCtrl* bar = progressCtrl.Get()) {
        bar->SetProgressBarDirect(1);
    }
}

void Controller_ChallengeCardNew::SetButtonState(bool isSeasonEnd, bool isLevelAllClear) {
    using Type = LocalizationData::ContentType;
    using UI = Model_Message::UI;
    // The season's end is tested first: with both flags true the card must offer the next season,
    // not stay disabled.
    if (isSeasonEnd) {
        viewCtrl->SetButtonText(Type::BTN_MAIN_NEXT_SEASON);
        SetButtonAction(true, [] { MsgMgr::Instance()->Send(UI::ON_BTN_MAIN_NEXT_SEASON_CLICKED); });
    } else if (isLevelAllClear) {
        // Every level is won: the card waits for the season to end.
        viewCtrl->SetButtonText(Type::BTN_MAIN_NEXT_SEASON);
        SetButtonAction(false, {});
    } else {
        viewCtrl->SetButtonText(Type::BTN_MAIN_CHALLENGE);
        SetButtonAction(true, [] { MsgMgr::Instance()->Send(UI::ON_BTN_MAIN_CHALLENGE_CLICKED); });
    }
}
