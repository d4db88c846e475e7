// The card counts unscaled time, so a paused game does not hold its countdown.
#include "services/Controller_HouseAd.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/Model_UI.h"

// Runs one card from Init until it goes. Update counts the seconds down and reports the reward
// once, while the view's taps come in through the two click handlers. The `closed` flag is shared
// by the close button and OnDestroy, so onClosed is called once, whichever comes first.
void Controller_HouseAd::Init(Model_HouseAd::Feature shown, float seconds,
                              IHouseAdPresenter::Callbacks given) {
    feature = shown;
    // A negative time counts as 0, and the first Update then earns the reward.
    countdownSeconds = seconds > 0 ? seconds : 0;
    secondsLeft = countdownSeconds;
    rewardEarned = false;
    callbacks = std::move(given);
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME, Model_HouseAd::SORTING_ORDER);
    viewCtrl->onCloseClicked = [this] { HandleOnCloseClicked(); };
    viewCtrl->onFeatureClicked = [this] { HandleOnFeatureClicked(); };
    viewCtrl->ShowFeature(feature);
    ShowCountdown();
}

void Controller_HouseAd::Update() {
    if (rewardEarned || closed) {
        return;
    }
    secondsLeft -= Time::unscaledDeltaTime();
    if (secondsLeft > 0) {
        ShowCountdown();
        return;
    }
    secondsLeft = 0;
    rewardEarned = true;
    viewCtrl->SetRewardEarned();
    if (callbacks.onRewardEarned) {
        callbacks.onRewardEarned();
    }
}

void Controller_HouseAd::ShowCountdown() {
    // With 1.2 of 5 seconds left the card shows 2 and a progress of 0.76; a countdown of 0 counts
    // as full, which avoids dividing by it.
    const float progress = countdownSeconds > 0 ? 1.0f - secondsLeft / countdownSeconds : 1.0f;
    viewCtrl->SetCountdown(static_cast<int>(std::ceil(secondsLeft)), progress);
}

void Controller_HouseAd::HandleOnFeatureClicked() {
    if (!closed && callbacks.onClicked) {
        callbacks.onClicked();
    }
}

void Controller_HouseAd::HandleOnCloseClicked() {
    if (closed) {
        return;
    }
    // Set before Destroy, so that OnDestroy does not report the close a second time.
    closed = true;
    viewCtrl->ReleaseTubes();
    Object::Destroy(GetGameObject());
    if (callbacks.onClosed) {
        callbacks.onClosed();
    }
}

void Controller_HouseAd::OnDestroy() {
    // Taken away with the scene: the service must still hear that the card is gone.
    if (!closed) {
        closed = true;
        if (callbacks.onClosed) {
            callbacks.onClosed();
        }
    }
}
