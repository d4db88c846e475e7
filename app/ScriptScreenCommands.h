// What scripted play sees of the screens: the coin boxes' shown values, the loading bar, the
// guide's lines and the level-win popup, as sections of the state line.
//   coinBoxes  [{panel, shown, stored}] for every coin box on a shown screen
//   loading    {percent (0..100, whole), handle} while the loading screen exists, else null
//   guide      {top, bottom, hand} texts of the guide panel's lines while it exists, else null
//   play       the play screen while it exists, else null: {level, props: {addContainer,
//              backPrestep, remind: {state, count}}, skipPrice, mask, noMoreMove, themeTrial,
//              coinBox (shown)}
//   levelWin   {shown, reward, multiplier, progress (0..1), sweeping, paid} of the level-win popup
//              once it has been made (it is hidden, not destroyed, between wins), else null
#pragma once

class ScriptRunner;

class ScriptScreenCommands {
public:
    static void Install(ScriptRunner& runner);
};
