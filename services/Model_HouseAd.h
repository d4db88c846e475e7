// The house ads of the local ad service: which of the game's own features a card shows, in turn,
// and where its template and sample tubes come from. The card lies above every screen.
#pragma once

#include <string>

#include "framework/Singleton.h"
#include "puzzle/Model_Content.h"

class Model_HouseAd : public Singleton<Model_HouseAd> {
public:
    enum class Feature { THEME = 0, TROPHIES = 1, SEASON = 2 };
    static constexpr int FEATURE_COUNT = 3;

    static inline const std::string NAME = "HouseAd";
    static inline const std::string PATH = "GUI/Prefab/UI/HouseAd";
    // Above every screen's sorting order (the highest, the reminder banner, is 33); the sample
    // tubes' glass and liquid lie just above the card.
    static constexpr int SORTING_ORDER = 1000;
    static constexpr int TUBE_ORDER = SORTING_ORDER + 4;
    static constexpr int TUBE_CONTENT_ORDER = SORTING_ORDER + 2;
    // The sample tubes of a theme card: four layers each, side by side.
    static constexpr int SAMPLE_TUBE_CAPACITY = 4;
    static constexpr float SAMPLE_TUBE_PITCH = 220;

    // The feature of the next card: theme, trophies, season, then theme again.
    Feature NextFeature();
    // The theme a theme card shows: the first the player does not own, else one of all in turn.
    Model_Content::ThemeType NextTheme();

private:
    friend class Singleton<Model_HouseAd>;
    Model_HouseAd() = default;

    int featureCount = 0;
    int ownedThemeCount = 0;
};
