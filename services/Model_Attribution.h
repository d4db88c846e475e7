// The attribution events: the callback parameter of the level wins, the event tokens, and the
// milestone tables (coin balance and classic level thresholds, each with its token). The
// thresholds are the game's; the tokens are issued by the attribution service per deployment and
// come from the deployment settings (a missing one reads as empty). Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

class DeploymentSettings;

class Model_Attribution {
public:
    using TokenDict = std::map<int, std::string>;

    static inline const std::string ParaLevel = "level_id";

    // The settings keys of the three event tokens in their table.
    static inline const std::string AD_SHOWN_RV_TOKEN_KEY = "AdShownRvToken";
    static inline const std::string CLASSIC_LEVEL_WIN_TOKEN_KEY = "ClassicLevelWinToken";
    static inline const std::string CHALLENGE_LEVEL_WIN_TOKEN_KEY = "ChallengeLevelWinToken";

    // 65 coin balances: 50; 100 to 1000 by 100; 2000 to 10000 by 1000; 20000 to 100000 by 10000;
    // 125000 to 1000000 by 25000.
    static const std::vector<int>& CoinThresholds();
    // 56 classic levels: 5 to 100 by 5; 125 to 1000 by 25.
    static const std::vector<int>& ClassicLevelThresholds();

    static const std::string& AdShownRvToken();
    static const std::string& ClassicLevelWinToken();
    static const std::string& ChallengeLevelWinToken();
    // Threshold -> token, every threshold present, in ascending order.
    static const TokenDict& MaxCoinCollectTokenDict();
    static const TokenDict& MaxClassicLevelTokenDict();

    // How many thresholds of `dict` are not greater than `value`: the keys are counted in
    // ascending order up to the first larger one.
    static int GetIndexOfDict(const TokenDict& dict, int value);

    // Takes the tokens from `settings`; until it is called, the first use takes them from this
    // run's deployment settings.
    static void LoadTokens(const DeploymentSettings& settings);
};
