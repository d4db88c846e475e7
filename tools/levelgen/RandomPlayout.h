// Plays a level many times with random but legal pours to measure how easily careless play
// gets stuck: a player who pours at random, never swaps a single-coloured tube into an empty
// one and never pours straight back what was just poured.
#pragma once

#include "tools/levelgen/LevelRng.h"
#include "tools/levelgen/PourBoard.h"

class RandomPlayout {
public:
    struct Summary {
        int games = 0;
        int solved = 0;
        int stuck = 0;  // reached a position with no useful pour left, unsorted
        double StuckShare() const { return games == 0 ? 0.0 : static_cast<double>(stuck) / games; }
        double SolvedShare() const { return games == 0 ? 0.0 : static_cast<double>(solved) / games; }
    };

    // A game that has made `maxPours` pours without ending counts as neither solved nor stuck.
    static Summary Play(const PourBoard& start, LevelRng& rng, int games, int maxPours);
};
