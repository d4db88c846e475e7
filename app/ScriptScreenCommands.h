// What scripted play sees of the screens: the coin boxes' shown values, the loading bar, the
// guide's lines, the play screen, the level-win popup and the small popups, as sections of the
// state line; and typing into a field.
//   coinBoxes  [{panel, shown, stored}] for every coin box on a shown screen
//   loading    {percent (0..100, whole), handle} while the loading screen exists, else null
//   guide      {top, bottom, hand} texts of the guide panel's lines while it exists, else null
//   play       the play screen while it exists, else null: {level, props: {addContainer,
//              backPrestep, remind: {state, count}}, skipPrice, mask, noMoreMove, noWayOut (the
//              bubble shows the dead-end warning's words), themeTrial, coinBox (shown)}
//   levelWin   {shown, reward, multiplier, progress (0..1), sweeping, paid} of the level-win popup
//              once it has been made (it is hidden, not destroyed, between wins), else null
//   popups     {setting, rate, banner, levelSet}, each null until that popup exists:
//              setting {sound, vibration, colorMarks, deadEndWarning}: whether each switch
//              shows its "on" picture
//              rate {score, starsOn, rateEnabled}; banner {text, alpha (two decimals), playing}
//              levelSet {level, coins}: the texts of its two fields
//   type PATH [TEXT...]  what a player does in the field at PATH: focus it, clear it, type the
//              words (joined by single spaces; what the field refuses is dropped), press Return
//   main       the main screen while it exists, else null: {shown, challenge and classic cards
//              ({name, progress, bar (0..100, whole), enabled, leftTime (null while hidden)}),
//              trophyRoomButton, coinBox, mask}
//   trophyRoom the trophy room while it exists, else null: {shown, page (from 1), pages,
//              pageText, previous, next (pressable), cards: [{mode, info, date, stars}] in order}
//   trophyGet  the trophy-get popup while it exists, else null: {shown, type, areas, collecting}
//   trophies   the collected trophies: {challenge, classic: [{key, date}]}
//   switches   the helping switches as stored: {colorMarks, deadEndWarning}
// and one command that sets up the stored record for the main screen and the trophies:
//   record guideFinished 0|1 | classicLevel N | challengeLevel N | challengeAllClear 0|1
//          | season N (season N starts now) | seasonLeft SECONDS (the season ends that far from now)
//          | trophy challenge SEASON | trophy classic LEVEL (collected now)
#pragma once

class ScriptRunner;

class ScriptScreenCommands {
public:
    static void Install(ScriptRunner& runner);
};
