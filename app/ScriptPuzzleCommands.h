// The running level in scripted play: "tube INDEX" clicks the body of the tube at that slot,
// and the state gains the level's tubes and the lifted tube.
#pragma once

class ScriptRunner;

class ScriptPuzzleCommands {
public:
    static void Install(ScriptRunner& runner);
};
