// Scripted rewarded ads. A script file with any `ad` command (and any script read from standard
// input) runs on a fake mediation service in
// place of the deployment's, put in place before the first frame so that the ad manager starts
// on it; its ads load at once, and the commands set how the next ads behave, until another `ad`
// command says otherwise:
//   ad earn    watched to the end: the reward is earned (the fake's behaviour before any command)
//   ad close   closed before the reward
//   ad fail    cannot be shown
//   ad none    no ad is ready
// The state line gains "ads": each unit's remote-configuration key, whether its ad is loaded,
// whether a failed load waits for its retry and its retry count, the pending finish task (its
// ad type and the event it waits for, or null) and whether a house-ad card is on screen.
#pragma once

#include <string>

class ScriptRunner;

class ScriptAdCommands {
public:
    // With `scriptedAds` the fake serves the ads and the `ad` commands steer it.
    static void Install(ScriptRunner& runner, bool scriptedAds);
    // Whether a line of the script is an `ad` command.
    static bool UsesAdCommands(const std::string& scriptText);
};
