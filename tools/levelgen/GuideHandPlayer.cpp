// The hand and the tap rules at the level of tube data; every tap waits for the pours before it.
#include "tools/levelgen/GuideHandPlayer.h"

GuideHandPlayer::State GuideHandPlayer::Classify(const PourBoard& board, int tube) {
    if (board.LayerCount(tube) == 0) {
        return State::SORTED_EMPTY;
    }
    if (!board.HoldsWholeColor(tube)) {
        return State::UNSORTED;
    }
    return board.FreeSpace(tube) == 0 ? State::SORTED_FILLED : State::SORTED_UNFILLED;
}

void GuideHandPlayer::PlaceHand(Table& table) {
    table.hand = -1;
    for (int t = 0; t < table.board.TubeCount() && table.hand < 0; ++t) {
        if (table.lifted < 0) {
            if (table.states[t] != State::SORTED_EMPTY && table.states[t] != State::SORTED_FILLED) {
                table.hand = t;
            }
        } else if (t != table.lifted) {
            table.hand = t;
        }
    }
    table.latestChosen = table.lifted;
}

void GuideHandPlayer::Lift(Table& table, int tube) {
    table.lifted = tube;
    if (table.lifted != table.latestChosen) {
        PlaceHand(table);
    }
}

void GuideHandPlayer::PutDown(Table& table) {
    // The put-down is announced while the tube still counts as lifted.
    if (table.lifted != table.latestChosen) {
        PlaceHand(table);
    }
    table.lifted = -1;
}

bool GuideHandPlayer::Tap(Table& table, int tube) {
    const State state = table.states[tube];
    if (state == State::SORTED_FILLED) {
        return false;
    }
    if (table.lifted < 0) {
        if (state != State::SORTED_EMPTY) {
            Lift(table, tube);
        }
        return false;
    }
    if (table.lifted == tube) {
        PutDown(table);
        return false;
    }
    const int from = table.lifted;
    const bool canReceive =
        table.board.FreeSpace(tube) > 0 &&
        (state == State::SORTED_EMPTY || table.board.TopColor(tube) == table.board.TopColor(from));
    if (!canReceive) {
        PutDown(table);
        Lift(table, tube);
        return false;
    }
    const int run = table.board.TopRun(from);
    const int free = table.board.FreeSpace(tube);
    table.board.Apply({from, tube, run < free ? run : free});
    table.states[from] = Classify(table.board, from);
    table.states[tube] = Classify(table.board, tube);
    // Nothing is lifted any more, and no message moves the hand.
    table.lifted = -1;
    return true;
}

bool GuideHandPlayer::AllSorted(const Table& table) {
    for (State state : table.states) {
        if (state == State::UNSORTED) {
            return false;
        }
    }
    return true;
}

GuideHandPlayer::Outcome GuideHandPlayer::Play(const PourBoard& start, int maxTaps) {
    Table table{start, {}, -1, -1, -1};
    for (int t = 0; t < start.TubeCount(); ++t) {
        // At the start only emptiness is known; the rest is worked out at a tube's first pour.
        table.states.push_back(start.LayerCount(t) == 0 ? State::SORTED_EMPTY : State::UNSORTED);
    }
    PlaceHand(table);
    Outcome outcome;
    while (!AllSorted(table) && table.hand >= 0 && outcome.taps < maxTaps) {
        ++outcome.taps;
        if (Tap(table, table.hand)) {
            ++outcome.pours;
        }
    }
    outcome.solved = AllSorted(table);
    return outcome;
}
