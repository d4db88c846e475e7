// What puts the local service's house ad on screen: the game draws the card (one of its own
// features, a countdown and a close button) and tells the service what the player does with it.
// Every callback runs on the main thread, at most once per presentation.
#pragma once

#include <functional>
#include <string>

class IHouseAdPresenter {
public:
    struct Callbacks {
        // The player tapped the card's feature.
        std::function<void()> onClicked;
        // The countdown has run out: the reward is earned.
        std::function<void()> onRewardEarned;
        // The card has left the screen, earned or not; nothing is called after it.
        std::function<void()> onClosed;
    };

    virtual ~IHouseAdPresenter() = default;

    // Shows a card for `placement` whose countdown lasts `countdownSeconds` of game time. False
    // when no card can be shown now; then no callback ever runs.
    virtual bool Present(const std::string& placement, float countdownSeconds, Callbacks callbacks) = 0;
};
