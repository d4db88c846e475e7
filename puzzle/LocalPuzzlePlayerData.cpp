// The in-memory player values: levels and the extra-tube state per mode.
#include "puzzle/LocalPuzzlePlayerData.h"

// Picks the field that belongs to the current mode, so a change of mode changes which level
// counter and extra-tube flag the same calls read and write.
int LocalPuzzlePlayerData::GetLevel() {
    switch (mode) {
        case GameMode::GUIDE:
            return guideLevel;
        case GameMode::CLASSIC:
            return classicLevel;
        case GameMode::CHALLENGE:
            return challengeLevel;
    }
    // Reached only when mode holds a value outside the three cases.
    return 1;
}

void LocalPuzzlePlayerData::IncLevel() {
    switch (mode) {
        case GameMode::GUIDE:
            ++guideLevel;
            break;
        case GameMode::CLASSIC:
            ++classicLevel;
            break;
        case GameMode::CHALLENGE:
            ++challengeLevel;
            break;
    }
}

bool LocalPuzzlePlayerData::GetAddContainerPropUsedState() {
    switch (mode) {
        case GameMode::CLASSIC:
            return classicPropAddUsed;
        case GameMode::CHALLENGE:
            return challengePropAddUsed;
        case GameMode::GUIDE:
            break;
    }
    // Guided levels end here and read false, whatever the other modes have stored.
    return false;
}

void LocalPuzzlePlayerData::SetAddContainerPropUsedState(bool state) {
    switch (mode) {
        case GameMode::CLASSIC:
            classicPropAddUsed = state;
            break;
        case GameMode::CHALLENGE:
            challengePropAddUsed = state;
            break;
        // The value is dropped, which matches the getter's constant false for this mode.
        case GameMode::GUIDE:
            break;
    }
}
