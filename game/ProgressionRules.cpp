// The rules of progress and economy, as pure functions of their inputs.
#include "game/ProgressionRules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string_view>

#include "engine/core/Log.h"

namespace ProgressionRules {

namespace {

// Works out levels, map orders, coin rewards, seasons, themes and trophy levels from the arguments
// and constant tables alone. Nothing is kept between calls, and the one argument that changes is
// the random generator used for coin draws. Sums that could leave the range of int are made in 64
// bits, then clamped or range-checked before they are narrowed. A theme lookup without a match
// ends in NULL_, and a coin balance outside the bands falls back to the base reward.
constexpr int CLASSIC_LEVEL_LIST_COUNT = 300;
constexpr int CHALLENGE_LEVEL_LIST_COUNT = 100;

int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int SaturatingAdd(int a, int b) {
    // Widening one operand makes the whole sum 64-bit, so INT_MAX + 1 is computed exactly and then
    // clamped back to INT_MAX.
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}

// ---- Levels

int ClampLevel(GameMode mode, int level) {
    // Modes other than challenge are bounded only by int: level 150 stays 150 in classic but
    // becomes 100 in challenge, and 0 becomes 1 in both.
    const int maxLevel = mode == GameMode::CHALLENGE ? CHALLENGE_MAX_LEVEL : std::numeric_limits<int>::max();
    return std::clamp(level, 1, maxLevel);
}

int NextLevel(int level) {
    return SaturatingAdd(level, 1);
}

bool IsSeasonCompletedBy(int challengeLevel) {
    return challengeLevel >= CHALLENGE_MAX_LEVEL;
}

// ---- Level maps

std::vector<int> GenerateGameList(int freq, int amp, int maxCount) {
    // A negative maxCount gives an empty list, and the loop below then does not run.
    std::vector<int> list(static_cast<std::size_t>(std::max(maxCount, 0)));
    std::iota(list.begin(), list.end(), 0);
    if (freq <= 0) {
        // No position is a multiple of a frequency below 1: the order stays as it is.
        return list;
    }
    for (int p = 0; p < maxCount; ++p) {
        if ((p + 1) % freq != 0) {
            continue;
        }
        // With freq 3, amp 2 and maxCount 6, position 2 pulls map 4 forward, giving 0 1 4 2 3 5.
        // Position 5 would pull map 7, which does not exist, so it is skipped.
        const std::int64_t pulled = static_cast<std::int64_t>(p) + amp;
        if (pulled < 0 || pulled >= maxCount) {
            continue;
        }
        // The map is searched by value because earlier pulls may have moved it. The list holds
        // each number below maxCount exactly once, so the search succeeds. After the erase it is
        // one shorter, and p is then at most its end, still a valid place to insert.
        const auto found = std::find(list.begin(), list.end(), static_cast<int>(pulled));
        list.erase(found);
        list.insert(list.begin() + p, static_cast<int>(pulled));
    }
    return list;
}

std::optional<std::vector<int>> LevelHashMap(GameMode mode, int freq, int amp) {
    if (amp <= 0 || freq <= 0) {
        return std::nullopt;
    }
    switch (mode) {
        case GameMode::CLASSIC:
            return GenerateGameList(freq, amp, CLASSIC_LEVEL_LIST_COUNT);
        case GameMode::CHALLENGE:
            return GenerateGameList(freq, amp, CHALLENGE_LEVEL_LIST_COUNT);
        case GameMode::GUIDE:
            break;
    }
    return std::nullopt;
}

// ---- Coins

LevelWinCoinConfig::LevelWinCoinConfig(const std::string& text) {
    if (text.empty()) {
        return;
    }
    std::vector<int> numbers;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("-, ");
        const std::string_view piece = rest.substr(0, end);
        int value = 0;
        // Pieces that are empty, not wholly numeric or too large for int are dropped without
        // rejecting the band. As '-' is a separator, no negative number can be read: "-5" gives 5.
        const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && error == std::errc() && ptr == piece.data() + piece.size()) {
            numbers.push_back(value);
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    // Returning before the members are assigned leaves startLevel at -1, which IsMatch refuses.
    // "10-20-0-500" passes and pays 10 to 19 coins at balances from 0 to 500.
    if (numbers.size() != 4) {
        return;
    }
    if (numbers[0] > numbers[1]) {
        Log::Warning("Coin reward band \"" + text + "\" has its minimum above its maximum; it is not used");
        return;
    }
    minNum = numbers[0];
    maxNum = numbers[1];
    startLevel = numbers[2];
    endLevel = numbers[3];
}

int LevelWinCoinConfig::DrawReward(std::mt19937& random) const {
    // Equal bounds must leave here, since maxNum - 1 would fall below minNum and the distribution
    // requires an ordered range.
    if (minNum >= maxNum) {
        return minNum;
    }
    return std::uniform_int_distribution<int>(minNum, maxNum - 1)(random);
}

int LevelWinBaseCoin(const std::vector<LevelWinCoinConfig>& bands, int coinNum, int levelPassBaseCoin,
                     std::mt19937& random) {
    // Both ends of a band are inclusive, so where two bands share an edge the order of the list
    // decides: at a balance of 500, a band ending there wins over a later one starting there.
    for (const LevelWinCoinConfig& band : bands) {
        if (band.IsMatch(coinNum)) {
            return band.DrawReward(random);
        }
    }
    return levelPassBaseCoin;
}

// ---- Seasons

DateTime ChallengeSeasonEndTime(DateTime seasonStart) {
    return seasonStart + CHALLENGE_SEASON_TIME_SPAN;
}

bool IsChallengeSeasonOver(DateTime seasonEndTime, DateTime now) {
    return seasonEndTime - now <= CustomDateTime::TimeSpan::zero();
}

// ---- Themes

bool IsOwnedTheme(const std::vector<int>& unlockedList, ThemeType theme) {
    return std::find(unlockedList.begin(), unlockedList.end(), static_cast<int>(theme) - 1) !=
           unlockedList.end();
}

ThemeType GetExpTheme(GameMode mode, int level, const std::vector<int>& unlockedList) {
    const auto modeEntry = THEME_EXP_DICT.find(mode);
    if (modeEntry == THEME_EXP_DICT.end()) {
        return ThemeType::NULL_;
    }
    const auto levelEntry = modeEntry->second.find(level);
    if (levelEntry == modeEntry->second.end() || IsOwnedTheme(unlockedList, levelEntry->second)) {
        return ThemeType::NULL_;
    }
    return levelEntry->second;
}

bool IsExpTheme(ThemeType theme, const std::vector<int>& unlockedList) {
    if (theme == ThemeType::NULL_ || theme == ThemeType::TYPE_1) {
        return false;
    }
    return !IsOwnedTheme(unlockedList, theme);
}

std::optional<ThemeType> ChosenTheme(int chosenIndex) {
    // Widened before adding, so an index of INT_MAX is turned away by the range check instead of
    // overflowing.
    const std::int64_t type = static_cast<std::int64_t>(chosenIndex) + 1;
    if (type < static_cast<int>(ThemeType::TYPE_1) || type > static_cast<int>(ThemeType::TYPE_9)) {
        return std::nullopt;
    }
    return static_cast<ThemeType>(type);
}

// ---- Rating prompt

bool IsRatePromptDue(int rateShowCountDown) {
    return rateShowCountDown >= RATE_SHOW_DELAY_LEVEL;
}

// ---- Trophies

int ClassicTrophyLevel(int index) {
    if (const auto found = CLASSIC_TROPHY_INDEX_LEVEL_DICT.find(index);
        found != CLASSIC_TROPHY_INDEX_LEVEL_DICT.end()) {
        return found->second;
    }
    // Beyond the table the last step repeats: a + (b - a) * (index - (n - 2)).
    const auto n = static_cast<std::int64_t>(CLASSIC_TROPHY_INDEX_LEVEL_DICT.size());
    // The last two entries are found by index, so the table's keys must run from 0 without gaps
    // and number at least two, or at() throws. With the present eight entries a is 5000 and b is
    // 10000: index 8 gives 5000 + 5000 * 2 = 15000, and index 9 gives 20000.
    const std::int64_t a = CLASSIC_TROPHY_INDEX_LEVEL_DICT.at(static_cast<int>(n - 2));
    const std::int64_t b = CLASSIC_TROPHY_INDEX_LEVEL_DICT.at(static_cast<int>(n - 1));
    return ClampToInt(a + (b - a) * (index - (n - 2)) / ((n - 1) - (n - 2)));
}

}  // namespace ProgressionRules
