// Plays the first guide level the way a new player does: always tapping where the pointing hand
// points. The hand points at the first tube that still has something to pour while nothing is
// lifted, at the first other tube while one is lifted, and stays on the receiver after a pour.
// Taps follow the game's rules on lifting, switching and pouring, and a tube's sorted state is
// worked out only when it is poured into or out of, as in the game.
#pragma once

#include <vector>

#include "tools/levelgen/PourBoard.h"

class GuideHandPlayer {
public:
    struct Outcome {
        bool solved = false;
        int taps = 0;
        int pours = 0;
    };

    // Follows the hand for at most `maxTaps` taps; solved means every tube ended sorted.
    static Outcome Play(const PourBoard& start, int maxTaps = 64);

private:
    enum class State { UNSORTED, SORTED_EMPTY, SORTED_FILLED, SORTED_UNFILLED };

    struct Table {
        PourBoard board;
        std::vector<State> states;
        int lifted = -1;
        int latestChosen = -1;
        int hand = -1;
    };

    static State Classify(const PourBoard& board, int tube);
    static void PlaceHand(Table& table);
    static void Lift(Table& table, int tube);
    static void PutDown(Table& table);
    // Returns true when the tap poured.
    static bool Tap(Table& table, int tube);
    static bool AllSorted(const Table& table);
};
