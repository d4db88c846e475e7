// Puts the local ad service's house ads on screen: a card of its own above every screen, made
// from its template at the scene's root, showing the next of the game's features.
#pragma once

#include "platform/ads/IHouseAdPresenter.h"

class Controller_HouseAd;

class HouseAdPresenter final : public IHouseAdPresenter {
public:
    // False while a card is on screen or when the card's template is missing.
    bool Present(const std::string& placement, float countdownSeconds, Callbacks callbacks) override;

    // The card on screen, if any.
    static Controller_HouseAd* ShownCard();
    static bool IsCardShown() { return ShownCard() != nullptr; }
};
