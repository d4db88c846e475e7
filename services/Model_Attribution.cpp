// Tokens are read once per run (or per LoadTokens), never logged.
#include "services/Model_Attribution.h"

#include <optional>

#include "platform/DeploymentSettings.h"
#include "platform/analytics/AnalyticsSettings.h"

namespace {

// Builds the attribution thresholds and pairs them with tokens from the deployment settings. The
// getters go through Current, which loads the tokens on first use, while LoadTokens may replace
// the whole set at any time. One Tokens object behind Loaded holds them all, and the getters
// return references into it. After another LoadTokens those references show the new tokens, and
// iterators into the old tables are no longer valid.
struct Tokens {
    std::string adShownRv;
    std::string classicLevelWin;
    std::string challengeLevelWin;
    Model_Attribution::TokenDict coins;
    Model_Attribution::TokenDict classicLevels;
};

// An empty optional means not loaded yet, which differs from loaded with empty tokens: missing
// tokens do not cause another load.
std::optional<Tokens>& Loaded() {
    static std::optional<Tokens> tokens;
    return tokens;
}

// Takes the list by value and returns it extended, so calls can be nested, the innermost range
// coming first. Both ends are included: {50} with 100 to 1000 by 100 gives 11 values.
std::vector<int> Steps(std::vector<int> values, int from, int to, int step) {
    for (int value = from; value <= to; value += step) {
        values.push_back(value);
    }
    return values;
}

std::string Lookup(const std::map<std::string, std::string>& table, const std::string& key) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : std::string();
}

// The settings table is keyed by the threshold in decimal text, so 2000 is looked up as "2000".
// Table keys that match no threshold are ignored.
Model_Attribution::TokenDict Dict(const std::vector<int>& thresholds,
                                  const std::map<std::string, std::string>& table) {
    Model_Attribution::TokenDict dict;
    for (int threshold : thresholds) {
        dict.emplace(threshold, Lookup(table, std::to_string(threshold)));
    }
    return dict;
}

const Tokens& Current() {
    if (!Loaded()) {
        Model_Attribution::LoadTokens(DeploymentSettings::Load());
    }
    return *Loaded();
}

}  // namespace

const std::vector<int>& Model_Attribution::CoinThresholds() {
    static const std::vector<int> thresholds =
        Steps(Steps(Steps(Steps({50}, 100, 1000, 100), 2000, 10000, 1000), 20000, 100000, 10000), 125000,
              1000000, 25000);
    return thresholds;
}

const std::vector<int>& Model_Attribution::ClassicLevelThresholds() {
    static const std::vector<int> thresholds = Steps(Steps({}, 5, 100, 5), 125, 1000, 25);
    return thresholds;
}

const std::string& Model_Attribution::AdShownRvToken() {
    return Current().adShownRv;
}
const std::string& Model_Attribution::ClassicLevelWinToken() {
    return Current().classicLevelWin;
}
const std::string& Model_Attribution::ChallengeLevelWinToken() {
    return Current().challengeLevelWin;
}
const Model_Attribution::TokenDict& Model_Attribution::MaxCoinCollectTokenDict() {
    return Current().coins;
}
const Model_Attribution::TokenDict& Model_Attribution::MaxClassicLevelTokenDict() {
    return Current().classicLevels;
}

// For the classic levels, 12 gives 2 (5 and 10 count, 15 stops the loop), 4 gives 0, and 1000 or
// more gives 56. Stopping at the first larger key relies on the map's ascending order.
int Model_Attribution::GetIndexOfDict(const TokenDict& dict, int value) {
    int index = 0;
    for (const auto& entry : dict) {
        if (entry.first > value) {
            break;
        }
        ++index;
    }
    return index;
}

void Model_Attribution::LoadTokens(const DeploymentSettings& settings) {
    const auto events = settings.GetTable(AnalyticsSettings::ATTRIBUTION_EVENT_TOKENS);
    Tokens tokens;
    tokens.adShownRv = Lookup(events, AD_SHOWN_RV_TOKEN_KEY);
    tokens.classicLevelWin = Lookup(events, CLASSIC_LEVEL_WIN_TOKEN_KEY);
    tokens.challengeLevelWin = Lookup(events, CHALLENGE_LEVEL_WIN_TOKEN_KEY);
    tokens.coins = Dict(CoinThresholds(), settings.GetTable(AnalyticsSettings::ATTRIBUTION_COIN_TOKENS));
    tokens.classicLevels = Dict(ClassicLevelThresholds(),
                                settings.GetTable(AnalyticsSettings::ATTRIBUTION_CLASSIC_LEVEL_TOKENS));
    // The set is completed locally and stored last, so an exception while reading the settings
    // leaves the earlier tokens in place.
    Loaded() = std::move(tokens);
}
