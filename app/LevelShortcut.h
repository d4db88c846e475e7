// The --level shortcut: a chosen level opened on its mode's own screen (the guide panel for
// guide levels, the play screen for classic and challenge), without splash and loading.
#pragma once

#include "app/CommandLine.h"

class BaseSortMgr;

class LevelShortcut {
public:
    // Sets mode, season and level in the data store and opens the screen through the flow.
    // Returns the level rules of that screen; absent when the screen cannot be built.
    static BaseSortMgr* Open(const CommandLine::LevelChoice& choice);
};
