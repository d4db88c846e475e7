// Progress, left time, state and refresh of a mode card.
#include "screens/main/Controller_GameModeCardNew.h"

#include <algorithm>
#include <chrono>

#include "framework/Model_LocalizationText.h"
#include "screens/widgets/NormalButtonStateCtrl.h"
#include "screens/widgets/TextureProgressBarCtrl.h"

// Awake finds or adds the two widgets the mode cards share, the progress bar on its own node and
// the button state on the card's object. The derived cards then push their values through
// SetProgress, SetLeftTime and SetButtonAction. Those touch the widgets only if the references are
// set, so Awake has to run before the card is filled.
void Controller_GameModeCardNew::Awake() {
    Base_Controller_UI::Awake();
    if (GameObject* bar = viewCtrl->ProgressTrans()) {
        progressCtrl = bar->GetComponent<TextureProgressBarCtrl>();
        if (!progressCtrl) {
            progressCtrl = bar->AddComponent<TextureProgressBarCtrl>();
        }
    }
    buttonStateCtrl = GetGameObject()->GetComponent<NormalButtonStateCtrl>();
    if (!buttonStateCtrl) {
        buttonStateCtrl = GetGameObject()->AddComponent<NormalButtonStateCtrl>();
    }
    buttonStateCtrl->InitState(true);
}

void Controller_GameModeCardNew::SetProgress(int currentLevel, int trophyLevel) {
    viewCtrl->SetProgressText(Model_LocalizationText::FormatContent(
        PROGRESS_FORMAT, {std::to_string(currentLevel), std::to_string(trophyLevel)}));
    if (TextureProgressBarCtrl* bar = progressCtrl.Get()) {
        // Level 31 of 100 gives 0.3; the casts keep this from being an integer division, which
        // would give 0. A trophy level of 0 leaves the bar empty instead of dividing by zero.
        const float fraction =
            trophyLevel != 0 ? static_cast<float>(currentLevel - 1) / static_cast<float>(trophyLevel) : 0.0f;
        // A level beyond trophyLevel + 1 would overfill the bar, and a level below 1 would make it
        // negative.
        bar->SetProgressBarDirect(std::clamp(fraction, 0.0f, 1.0f));
    }
}

std::string Controller_GameModeCardNew::GetLeftTimeText(CustomDateTime::TimeSpan span) {
    if (span <= CustomDateTime::TimeSpan::zero()) {
        return {};
    }
    const auto days = std::chrono::floor<std::chrono::days>(span);
    // Whole days are taken off first and the rest is rounded down: 49 h 30 min becomes 2 days and
    // 1 hour, shown as "2d 1h".
    const auto hours = std::chrono::floor<std::chrono::hours>(span - days);
    long long hourCount = hours.count();
    // Under an hour left still reads as an hour, so the card never says "0d 0h" while it runs.
    if (days.count() == 0 && hourCount == 0) {
        hourCount = 1;
    }
    return Model_LocalizationText::FormatContent(LEFT_TIME_FORMAT,
                                                 {std::to_string(days.count()), std::to_string(hourCount)});
}

void Controller_GameModeCardNew::SetLeftTime(CustomDateTime::TimeSpan span) {
    viewCtrl->SetLeftTime(GetLeftTimeText(span));
}

void Controller_GameModeCardNew::PlayRefreshAnim(std::function<void()> onShrinkFinished,
                                                 std::function<void()> onComplete) {
    viewCtrl->PlayRefreshAnim(std::move(onShrinkFinished), std::move(onComplete));
}

bool Controller_GameModeCardNew::IsEnabled() const {
    // A card whose Awake has not run yet reports itself disabled.
    return buttonStateCtrl && buttonStateCtrl->IsEnable();
}

void Controller_GameModeCardNew::SetButtonAction(bool isEnable, std::function<void()> onClicked) {
    if (NormalButtonStateCtrl* state = buttonStateCtrl.Get()) {
        state->ChangeState(isEnable);
    }
    // The previous action is replaced each time, so passing an empty function leaves a disabled
    // card with nothing to run.
    viewCtrl->onButtonClicked = std::move(onClicked);
}
