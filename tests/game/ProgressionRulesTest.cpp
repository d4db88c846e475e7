// The rules of progress and economy: first the pure rules (level ranges, the level reordering,
// coin bands, seasons, trial themes, the rating pace, classic trophy levels), then DataMgr applying
// them to the player's data: levels per mode, seasons, the run's configuration, themes, the rating
// prompt and the add-container memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "game/ProgressionRules.h"
#include "game/StoredDateTime.h"
#include "tests/game/GameDataFixture.h"

namespace {

namespace Rules = ProgressionRules;
using GameMode = Model_Sort::GameMode;
using ThemeType = Model_Content::ThemeType;
using PropButtonType = Model_MainPlayPanel::PropButtonType;
using Band = Rules::LevelWinCoinConfig;
constexpr int MAX_INT = std::numeric_limits<int>::max();
constexpr int MIN_INT = std::numeric_limits<int>::min();

// True when `list` holds 0 to count - 1, once each, in some order. The list is taken by value
// because it is sorted here. `count` must not be negative: converted to an unsigned size it would
// become enormous.
bool IsPermutation(std::vector<int> list, int count) {
    std::vector<int> identity(static_cast<std::size_t>(count));
    std::iota(identity.begin(), identity.end(), 0);
    std::sort(list.begin(), list.end());
    return list == identity;
}

TEST(GenerateGameList, PullsHarderMapsForward) {
    // Every third position pulls in the map two places further on, and those between move back by
    // one. Position 2 takes 4, giving 0 1 4 2 3 5; position 5 then takes 7 and position 8 takes
    // 10. Position 11 would reach for 13, past the end, so 11 stays.
    EXPECT_EQ(Rules::GenerateGameList(3, 2, 12), (std::vector<int>{0, 1, 4, 2, 3, 7, 5, 6, 10, 8, 9, 11}));

    const std::vector<int> list = Rules::GenerateGameList(5, 10, 300);
    ASSERT_EQ(list.size(), 300u);
    EXPECT_TRUE(IsPermutation(list, 300));
    // With 5 and 10, position 4 takes map 14, position 9 takes 19, position 14 takes 24 and
    // position 19 takes 29. Map 14 is then missing from its old place, where 13 is followed by 15.
    const std::vector<int> head = {0, 1, 2, 3, 14, 4, 5, 6, 7, 19, 8, 9, 10, 11, 24, 12, 13, 15, 16, 29};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), list.begin()));
    // 299 is not at the end because position 289 has already taken it. Positions 294 and 299 would
    // reach for 304 and 309, so nothing is pulled there.
    const std::vector<int> tail = {293, 295, 296, 297, 298};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), list.end() - 5));
}

TEST(GenerateGameList, AlwaysAPermutationEvenForOddArguments) {
    std::vector<int> identity(40);
    std::iota(identity.begin(), identity.end(), 0);
    // A pull over a distance of 0 takes the map already in place.
    EXPECT_EQ(Rules::GenerateGameList(1, 0, 40), identity);
    // No frequency below 1 divides a position; a pull past the end does nothing.
    EXPECT_EQ(Rules::GenerateGameList(0, 5, 40), identity);
    EXPECT_EQ(Rules::GenerateGameList(-3, 5, 40), identity);
    // Position plus distance would overflow an int here; it has to count as past the end and not
    // wrap round to a negative index.
    EXPECT_EQ(Rules::GenerateGameList(2, std::numeric_limits<int>::max(), 40), identity);
    // A count of zero or less gives an empty list, so the count must not reach an allocation
    // unchecked.
    EXPECT_TRUE(Rules::GenerateGameList(5, 10, 0).empty());
    EXPECT_TRUE(Rules::GenerateGameList(5, 10, -4).empty());
    // A negative distance may reach before the start: position 1 would look at -2. The exact order
    // is left open; what matters is that no map is lost or doubled.
    EXPECT_TRUE(IsPermutation(Rules::GenerateGameList(2, -3, 40), 40));
    EXPECT_TRUE(IsPermutation(Rules::GenerateGameList(1, 1, 100), 100));
}

TEST(LevelWinCoinConfig, ParsesFourNumbersOrStaysInvalid) {
    // The four numbers are the lowest and highest reward, then the ends of the range. Despite the
    // names StartLevel and EndLevel, that range is compared with the player's coins, as the
    // LevelWinBaseCoin test shows.
    const Band band("20-30-0-499");
    EXPECT_EQ(band.MinNum(), 20);
    EXPECT_EQ(band.MaxNum(), 30);
    EXPECT_EQ(band.StartLevel(), 0);
    EXPECT_EQ(band.EndLevel(), 499);

    // Commas and hyphens both separate, also when mixed, and blanks around a number are ignored.
    // As the hyphen separates, a negative number cannot be written.
    const Band spaced(" 20, 30 - 0 ,499 ");
    EXPECT_EQ(spaced.EndLevel(), 499);
    const Band skipsJunk("20-x-30-0-499");  // the piece that does not parse is skipped
    EXPECT_EQ(skipsJunk.MaxNum(), 30);

    Log::SetStderrEnabled(false);  // the inverted band is logged
    // Exactly four readable numbers are needed. 99999999999 does not fit an int and 499x is not a
    // number, so both are skipped and leave three; five numbers are too many. The last text has
    // four, but its minimum lies above its maximum.
    for (const char* text :
         {"", "20,30,0", "a-b-c-d", "20-30-0-499-5", "20-30-0-99999999999", "-20-30-0-499x", "30-20-0-499"}) {
        const Band invalid(text);
        EXPECT_EQ(invalid.StartLevel(), -1) << text;
        EXPECT_EQ(invalid.EndLevel(), -1) << text;
        // Both ends of an invalid band are -1, so a plain range check would accept -1. Validity
        // has to be tested as well.
        EXPECT_FALSE(invalid.IsMatch(-1)) << text;
        EXPECT_FALSE(invalid.IsMatch(0)) << text;
    }
    Log::SetStderrEnabled(true);
}

TEST(LevelHashMap, OnlyWhenBothNumbersAreAboveZeroAndPerModeLength) {
    // The length is fixed by the mode, 300 for CLASSIC and 100 for CHALLENGE, and GUIDE has no
    // reordering. A size of 0 in a row stands for an absent result, not for an empty list.
    const struct {
        GameMode mode;
        int freq;
        int amp;
        std::size_t size;  // 0: absent
    } cases[] = {
        {GameMode::CLASSIC, 5, 10, 300}, {GameMode::CHALLENGE, 3, 2, 100}, {GameMode::GUIDE, 5, 10, 0},
        {GameMode::CLASSIC, 0, 10, 0},   {GameMode::CLASSIC, 5, 0, 0},     {GameMode::CHALLENGE, -1, 2, 0},
        {GameMode::CHALLENGE, 3, -2, 0},
    };
    for (const auto& c : cases) {
        const auto list = Rules::LevelHashMap(c.mode, c.freq, c.amp);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.freq << " " << c.amp);
        if (c.size == 0) {
            EXPECT_FALSE(list.has_value());
        } else {
            // This stops the test before the dereference below, which is undefined for an empty
            // optional.
            ASSERT_TRUE(list.has_value());
            EXPECT_EQ(*list, Rules::GenerateGameList(c.freq, c.amp, static_cast<int>(c.size)));
        }
    }
}

TEST(LevelWinBaseCoin, FirstMatchingBandElseTheBaseCoin) {
    // The two valid bands overlap from 50 to 99, where the earlier one wins: 99 coins give 7 and
    // 100 give 9. The invalid band between them is passed over. Minimum and maximum are equal in
    // each, so the result does not depend on the random numbers.
    const std::vector<Band> bands = {Band("7-7-0-99"), Band("x"), Band("9-9-50-500")};
    std::mt19937 random(3);
    const struct {
        int coinNum;
        int expected;
    } cases[] = {{0, 7}, {99, 7}, {100, 9}, {500, 9}, {501, 25}, {-1, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::LevelWinBaseCoin(bands, c.coinNum, 25, random), c.expected) << c.coinNum;
    }
    // Without bands the base coin is returned as given.
    EXPECT_EQ(Rules::LevelWinBaseCoin({}, 10, 40, random), 40);
}

TEST(LevelRules, RangeOfEachModeAndTheStepAfterAWin) {
    const struct {
        GameMode mode;
        int level;
        int clamped;
    } cases[] = {
        {GameMode::CHALLENGE, 0, 1},
        {GameMode::CHALLENGE, 1, 1},
        {GameMode::CHALLENGE, 100, 100},
        {GameMode::CHALLENGE, 101, 100},
        {GameMode::CHALLENGE, MAX_INT, 100},
        {GameMode::CLASSIC, MIN_INT, 1},
        {GameMode::CLASSIC, 1234, 1234},
        {GameMode::CLASSIC, MAX_INT, MAX_INT},
        {GameMode::GUIDE, -4, 1},
        {GameMode::GUIDE, 500, 500},
    };
    // The lower end is 1 in every mode, but the upper end of 100 belongs to CHALLENGE alone: 101
    // becomes 100 there, while CLASSIC and GUIDE keep large levels.
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::ClampLevel(c.mode, c.level), c.clamped)
            << static_cast<int>(c.mode) << " " << c.level;
    }
    EXPECT_EQ(Rules::NextLevel(41), 42);
    // The step after the highest int stays there; wrapping round would throw the player back to a
    // negative level.
    EXPECT_EQ(Rules::NextLevel(MAX_INT), MAX_INT);
    // The argument is the level just won: 99 leaves one to play, 100 finishes the season.
    EXPECT_FALSE(Rules::IsSeasonCompletedBy(99));
    EXPECT_TRUE(Rules::IsSeasonCompletedBy(100));
    EXPECT_TRUE(Rules::IsSeasonCompletedBy(250));  // an older save beyond the last level
    EXPECT_EQ(Rules::SaturatingAdd(MIN_INT, -1), MIN_INT);
}

TEST(SeasonRules, SevenDaysFromTheStartAndOverAtTheEnd) {
    const CustomDateTime::DateTime start = CustomDateTime::Make(2024, 1, 31, 13, 5, 9);
    const CustomDateTime::DateTime end = Rules::ChallengeSeasonEndTime(start);
    // Seven days after 31 January is 7 February at the same time of day, so the sum has to cross
    // the month correctly.
    EXPECT_EQ(end, CustomDateTime::Make(2024, 2, 7, 13, 5, 9));
    // The end itself no longer belongs to the season: one millisecond earlier it still runs, at
    // the exact time it is over.
    EXPECT_FALSE(Rules::IsChallengeSeasonOver(end, end - std::chrono::milliseconds(1)));
    EXPECT_TRUE(Rules::IsChallengeSeasonOver(end, end));
    EXPECT_TRUE(Rules::IsChallengeSeasonOver(end, end + std::chrono::days(2)));
    // Before the first season the end time is the stored minimum: over.
    EXPECT_TRUE(Rules::IsChallengeSeasonOver(StoredDateTime::MinValue(), start));
}

TEST(ThemeRules, TrialThemesOwnershipAndChosenIndices) {
    const std::vector<int> none;
    // The owned list holds indices counted from 0, so 1 stands for TYPE_2.
    const std::vector<int> ownsType2 = {1};
    const struct {
        GameMode mode;
        int level;
        // A reference, so the rows borrow the two lists above, which have to live as long as the
        // table.
        const std::vector<int>& owned;
        ThemeType expected;
    } trials[] = {
        {GameMode::CLASSIC, 8, none, ThemeType::TYPE_2},
        {GameMode::CLASSIC, 14, none, ThemeType::TYPE_2},
        {GameMode::CLASSIC, 3, none, ThemeType::NULL_},
        {GameMode::CHALLENGE, 3, none, ThemeType::TYPE_2},
        {GameMode::CHALLENGE, 15, none, ThemeType::TYPE_2},
        {GameMode::CHALLENGE, 8, none, ThemeType::NULL_},
        {GameMode::GUIDE, 8, none, ThemeType::NULL_},
        {GameMode::CLASSIC, 8, ownsType2, ThemeType::NULL_},
        {static_cast<GameMode>(7), 8, none, ThemeType::NULL_},
    };
    // The trial levels differ by mode: level 8 lends TYPE_2 in CLASSIC but nothing in CHALLENGE,
    // and level 3 the other way round. Owning the theme ends the loan. The last row casts a number
    // that is not a mode, which must give no theme instead of failing.
    for (const auto& c : trials) {
        EXPECT_EQ(Rules::GetExpTheme(c.mode, c.level, c.owned), c.expected)
            << static_cast<int>(c.mode) << " level " << c.level;
    }

    EXPECT_TRUE(Rules::IsOwnedTheme(ownsType2, ThemeType::TYPE_2));
    EXPECT_FALSE(Rules::IsOwnedTheme(ownsType2, ThemeType::TYPE_3));
    // A theme counts as lent when it is not in the owned list, with two exceptions: TYPE_1, the
    // default, and NULL_, which is no theme.
    EXPECT_TRUE(Rules::IsExpTheme(ThemeType::TYPE_3, ownsType2));
    EXPECT_FALSE(Rules::IsExpTheme(ThemeType::TYPE_2, ownsType2));
    EXPECT_FALSE(Rules::IsExpTheme(ThemeType::TYPE_1, none));
    EXPECT_FALSE(Rules::IsExpTheme(ThemeType::NULL_, none));

    // The index runs from 0 to 8 and the type numbers from 1 to 9, so index 3 gives TYPE_4.
    EXPECT_EQ(Rules::ChosenTheme(0), ThemeType::TYPE_1);
    EXPECT_EQ(Rules::ChosenTheme(3), ThemeType::TYPE_4);
    EXPECT_EQ(Rules::ChosenTheme(8), ThemeType::TYPE_9);
    // Both neighbours of the range and the extreme ints give an absent result, which leaves the
    // choice of a fallback to the caller.
    for (int index : {-1, 9, 57, MIN_INT, MAX_INT}) {
        EXPECT_FALSE(Rules::ChosenTheme(index).has_value()) << index;
    }
}

TEST(RatingRules, DueAfterTenCountedWins) {
    EXPECT_FALSE(Rules::IsRatePromptDue(0));
    EXPECT_FALSE(Rules::IsRatePromptDue(9));
    // The argument is the number of wins counted before the current one, which is why DataMgr
    // first prompts on the eleventh win.
    EXPECT_TRUE(Rules::IsRatePromptDue(10));
    EXPECT_TRUE(Rules::IsRatePromptDue(11));
}

TEST_F(GameDataTest, RunConfigurationFromBuiltInDefaults) {
    DataMgr* data = StartRun();
    // Turns the cached configuration into the values of the run; the getters below depend on this
    // call.
    data->InitGameConfig();
    EXPECT_EQ(data->LevelPassBaseCoin(), 25);
    EXPECT_EQ(data->SkipPrice(), 200);
    EXPECT_EQ(data->PropValueDict(), (std::map<PropButtonType, int>{{PropButtonType::ADD_CONTAINER, 100},
                                                                    {PropButtonType::BACK_PRESTEP, 100},
                                                                    {PropButtonType::REMIND_NEXT, 100}}));
    EXPECT_FALSE(data->ClassicLevelHashMap().has_value());
    EXPECT_FALSE(data->ChallengeLevelHashMap().has_value());
    // The three band texts are empty by default, yet three bands are kept, all invalid. None
    // matches, so the reward below falls back to 25.
    ASSERT_EQ(data->LevelWinCoinCfgList().size(), 3u);
    std::mt19937 random(7);
    data->SetCoinNum(0);
    EXPECT_EQ(data->GetLevelWinBaseCoin(random), 25);
}

TEST_F(GameDataTest, RunConfigurationFromTheCacheRefusesNegativePrices) {
    DataMgr* data = StartRun();
    Model_RemoteConfig::Datas config;
    config.win_coins_range = 40;
    // A negative price is refused for its built-in value, 200 here and 100 for the tube price
    // below. Zero is allowed, so the undo price of 0 stays and makes that help free.
    config.skip_price = -200;
    config.undo_price = 0;
    config.tube_part_price = -1;
    config.hint_price = 250;
    config.classic_hard_level_freq = 5;
    config.classic_hard_level_amp = 10;
    config.challenge_hard_level_freq = 3;
    config.challenge_hard_level_amp = 0;  // off: both must be above 0
    data->SetRemoteConfigDataCache(config);
    data->InitGameConfig();
    EXPECT_EQ(data->LevelPassBaseCoin(), 40);
    EXPECT_EQ(data->SkipPrice(), 200);
    EXPECT_EQ(data->PropValueDict(), (std::map<PropButtonType, int>{{PropButtonType::ADD_CONTAINER, 100},
                                                                    {PropButtonType::BACK_PRESTEP, 0},
                                                                    {PropButtonType::REMIND_NEXT, 250}}));
    // One warning for each of the two negative prices; the zero price and the switched-off level
    // order give none.
    EXPECT_EQ(warnings.size(), 2u);
    ASSERT_TRUE(data->ClassicLevelHashMap().has_value());
    EXPECT_EQ(*data->ClassicLevelHashMap(), Rules::GenerateGameList(5, 10, 300));
    EXPECT_FALSE(data->ChallengeLevelHashMap().has_value());

    // A changed cache reaches the run's values through another InitGameConfig. Now both challenge
    // numbers are above 0 and the order appears.
    config.challenge_hard_level_amp = 2;
    data->SetRemoteConfigDataCache(config);
    data->InitGameConfig();
    ASSERT_TRUE(data->ChallengeLevelHashMap().has_value());
    EXPECT_EQ(data->ChallengeLevelHashMap()->size(), 100u);
}

TEST_F(GameDataTest, CoinRewardBandsFollowTheCoinBalance) {
    DataMgr* data = StartRun();
    Model_RemoteConfig::Datas config;
    config.win_coins_reward_range_small_cfg = "20-30-0-499";
    // Three numbers make an invalid band, so it is skipped when the reward is looked up.
    config.win_coins_reward_range_big_cfg = "20,30,0";
    config.win_coins_reward_range_huge_cfg = "50-50-400-10000";
    data->SetRemoteConfigDataCache(config);
    data->InitGameConfig();
    std::mt19937 random(11);

    // 499 coins lie in the small band and in the huge one, which starts at 400. The small band
    // comes first and decides.
    data->SetCoinNum(499);
    std::set<int> drawn;
    // There are ten possible rewards, 20 to 29. The lowest, the highest and the count of ten
    // together show that each was drawn; 400 draws make a gap very unlikely, and the fixed seed
    // makes the outcome repeatable.
    for (int i = 0; i < 400; ++i) {
        drawn.insert(data->GetLevelWinBaseCoin(random));
    }
    EXPECT_EQ(*drawn.begin(), 20);
    EXPECT_EQ(*drawn.rbegin(), 29);  // the maximum itself is excluded
    EXPECT_EQ(drawn.size(), 10u);

    data->SetCoinNum(500);  // past the small band: the huge one, whose range is a single value
    // With the maximum excluded, 50 to 50 would be an empty range, so this case has to give the
    // minimum itself.
    EXPECT_EQ(data->GetLevelWinBaseCoin(random), 50);
    data->SetCoinNum(20000);  // no band
    EXPECT_EQ(data->GetLevelWinBaseCoin(random), 25);
}

TEST_F(GameDataTest, LevelsOfEachModeAdvanceAndChallengeEndsAtItsLast) {
    DataMgr* data = StartRun();
    EXPECT_EQ(data->GetLevel(), 1);  // GUIDE
    data->IncLevel();
    EXPECT_EQ(data->GetLevel(), 2);
    // The guide has no top level of its own: it stays 1 although the guided level has moved to 2.
    EXPECT_EQ(data->GetTopLevel(GameMode::GUIDE), 1);

    data->SetMode(GameMode::CLASSIC);
    data->IncLevel();
    data->IncLevel();
    EXPECT_EQ(data->GetLevel(), 3);
    EXPECT_EQ(data->GetTopLevel(GameMode::CLASSIC), 3);

    data->SetMode(GameMode::CHALLENGE);
    data->SetLevel(99);
    // Clears what the calls above sent, so the count below covers just the next two IncLevel
    // calls.
    ResetMessages();
    data->IncLevel();
    EXPECT_EQ(data->GetLevel(), 100);
    EXPECT_GE(data->ChallengeTopLevel(), 100);
    // Arriving at level 100 does not finish the season; that takes a win on it, which the next
    // IncLevel stands for.
    EXPECT_FALSE(data->IsChallengeLevelAllClear());
    data->IncLevel();
    EXPECT_EQ(data->GetLevel(), 100);
    EXPECT_TRUE(data->IsChallengeLevelAllClear());
    // The message is sent for the second win too, although the level stayed at 100, so a listener
    // cannot take it as proof of a new level.
    EXPECT_EQ(Count(Model_Message::Data::ON_LEVEL_INCREMENT), 2);

    // The guided level is not stored: every run starts the guide at its first level.
    data = StartRun();
    EXPECT_EQ(data->GetLevel(), 1);
    data->SetMode(GameMode::CLASSIC);
    EXPECT_EQ(data->GetLevel(), 3);
    // A number that is no mode reads as level 1, so a stray value still gives a playable level.
    data->SetMode(static_cast<GameMode>(7));
    EXPECT_EQ(data->GetLevel(), 1);
}

TEST_F(GameDataTest, SetLevelKeepsLevelsInRange) {
    DataMgr* data = StartRun();
    data->SetMode(GameMode::CHALLENGE);
    data->SetLevel(250);
    EXPECT_EQ(data->GetLevel(), DataMgr::CHALLENGE_MAX_LEVEL);
    data->SetMode(GameMode::CLASSIC);
    data->SetLevel(-4);
    EXPECT_EQ(data->GetLevel(), 1);
    data->SetLevel(1234);
    EXPECT_EQ(data->GetLevel(), 1234);
    // The corrections of 250 and -4 are each reported; 1234 is in range and adds nothing.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(GameDataTest, SeasonsLastSevenDaysFromTheirStart) {
    DataMgr* data = StartRun();
    data->InitChallengeSeason();
    EXPECT_EQ(data->ChallengeSeasonIndex(), 1);
    // The end is counted from the moment the season is opened, not from midnight or a calendar
    // week.
    EXPECT_EQ(data->ChallengeSeasonEndTime(), START_TIME + std::chrono::days(7));
    EXPECT_EQ(data->ChallengeCurrentLevel(), 1);
    EXPECT_FALSE(data->IsChallengeLevelAllClear());

    data->SetMode(GameMode::CHALLENGE);
    data->SetLevel(37);
    // Winning level 37 moves both the current level and the top level to 38; the checks after the
    // new season tell the two apart.
    data->IncLevel();
    // Stops one second short of the end, so the next step of a second lands exactly on it.
    LocalClock::Advance(std::chrono::days(7) - std::chrono::seconds(1));
    EXPECT_FALSE(data->IsChallengeSeasonOver());
    LocalClock::Advance(std::chrono::seconds(1));
    EXPECT_TRUE(data->IsChallengeSeasonOver());

    // The player accepts the next season two days after the end.
    LocalClock::Advance(std::chrono::days(2));
    data->IncChallengeSeason();
    EXPECT_EQ(data->ChallengeSeasonIndex(), 2);
    EXPECT_EQ(data->ChallengeCurrentLevel(), 1);
    EXPECT_FALSE(data->IsChallengeLevelAllClear());
    // A new season resets the current level but keeps the best one, which the theme conditions
    // rely on.
    EXPECT_EQ(data->ChallengeTopLevel(), 38);
    EXPECT_FALSE(data->IsChallengeSeasonOver());

    // All of it is stored.
    data = StartRun();
    EXPECT_EQ(data->ChallengeSeasonIndex(), 2);
    // The first season ended on day 7 and the next was accepted on day 9, so it ends on day 16.
    // Counting from the old end would give 14 and cost the player two days.
    EXPECT_EQ(data->ChallengeSeasonEndTime(), START_TIME + std::chrono::days(16));
    EXPECT_EQ(data->ChallengeTopLevel(), 38);
}

TEST_F(GameDataTest, ThemesLentOnTrialLevelsUntilOwned) {
    DataMgr* data = StartRun();
    data->SetMode(GameMode::CLASSIC);
    data->SetLevel(8);
    // Starts with a theme that is not expected, so the check shows that the call really writes its
    // argument.
    ThemeType trial = ThemeType::TYPE_5;
    EXPECT_TRUE(data->TryGetExpTheme(trial));
    EXPECT_EQ(trial, ThemeType::TYPE_2);
    EXPECT_EQ(data->GetContentTheme(), ThemeType::TYPE_2);

    // While this is set, the default theme is used even on a trial level.
    data->SetIsContainerOnlyShowPeek(true);
    EXPECT_EQ(data->GetContentTheme(), ThemeType::TYPE_1);
    data->SetIsContainerOnlyShowPeek(false);

    data->SetUsingContentTheme(ThemeType::TYPE_2);
    EXPECT_TRUE(data->IsUsingExpTheme());

    // Bought and chosen: no trial, the chosen theme.
    data->ContentThemeUnlockedList().push_back(1);
    data->SetContentThemeChosenIndex(3);
    EXPECT_FALSE(data->TryGetExpTheme(trial));
    // A failed call overwrites the argument with NULL_ instead of leaving the TYPE_2 from before.
    EXPECT_EQ(trial, ThemeType::NULL_);
    EXPECT_EQ(data->GetContentTheme(), ThemeType::TYPE_4);
    // The theme in use is still TYPE_2, but it is owned now and so no longer counts as lent.
    EXPECT_FALSE(data->IsUsingExpTheme());

    data->SetLevel(9);
    EXPECT_FALSE(data->TryGetExpTheme(trial));
    data->SetMode(GameMode::GUIDE);
    // Level 8 is a trial level in CLASSIC; in the guide the same number lends nothing.
    data->guideLevel = 8;
    EXPECT_FALSE(data->TryGetExpTheme(trial));

    for (ThemeType theme : {ThemeType::NULL_, ThemeType::TYPE_1}) {
        data->SetUsingContentTheme(theme);
        EXPECT_FALSE(data->IsUsingExpTheme());
    }

    // A saved index that names no theme draws the default theme.
    data->SetContentThemeChosenIndex(57);
    EXPECT_EQ(data->GetContentTheme(), ThemeType::TYPE_1);
}

TEST_F(GameDataTest, ThemeTablesGiveConditionsAndPrices) {
    // The default theme has no entry, so a caller must check before using at(), which throws for a
    // missing key.
    EXPECT_EQ(DataMgr::THEME_UNLOCK_CONDITION_DICT.count(ThemeType::TYPE_1), 0u);
    EXPECT_EQ(DataMgr::THEME_UNLOCK_CONDITION_DICT.at(ThemeType::TYPE_2),
              (Model_ThemeCard::UnlockCondition{GameMode::CHALLENGE, 20}));
    EXPECT_EQ(DataMgr::THEME_UNLOCK_CONDITION_DICT.at(ThemeType::TYPE_9),
              (Model_ThemeCard::UnlockCondition{GameMode::CLASSIC, 80}));
    EXPECT_EQ(DataMgr::THEME_VALUE_DICT.size(), 8u);
    EXPECT_EQ(DataMgr::THEME_VALUE_DICT.at(ThemeType::TYPE_7), 2000);

    // The unlock conditions compare with GetTopLevel: the challenge top level survives seasons.
    DataMgr* data = StartRun();
    // 45 is above the level of 20 that TYPE_2 asks for, and starting a season must not take that
    // progress back.
    data->SetChallengeTopLevel(45);
    data->IncChallengeSeason();
    EXPECT_EQ(data->GetTopLevel(GameMode::CHALLENGE), 45);
}

TEST_F(GameDataTest, RatingPromptOnTheEleventhWinUntilAnswered) {
    DataMgr* data = StartRun();
    // Each call compares the count first and then adds the win, so the first ten calls see 0 to 9
    // and return false.
    for (int win = 1; win <= 10; ++win) {
        EXPECT_FALSE(data->AddAndCheckRateProgress()) << win;
    }
    EXPECT_TRUE(data->AddAndCheckRateProgress());
    EXPECT_TRUE(data->AddAndCheckRateProgress());
    // Once the prompt is due the count stays at 10, so the prompt comes back on every win until
    // the player answers.
    EXPECT_EQ(data->RateShowCountDown(), 10);

    data->SetRateShowCountDown(0);  // "later"
    // The answer "later" is stored as a count of 0, so the new run begins another full round of
    // ten wins.
    data = StartRun();
    for (int win = 1; win <= 10; ++win) {
        EXPECT_FALSE(data->AddAndCheckRateProgress()) << win;
    }
    EXPECT_TRUE(data->AddAndCheckRateProgress());

    // After a rating the count no longer matters, and twenty more wins bring no prompt.
    data->SetIsRated(true);
    for (int win = 0; win < 20; ++win) {
        EXPECT_FALSE(data->AddAndCheckRateProgress());
    }
}

TEST(ClassicTrophyLevel, TableThenStepsOfTheLastInterval) {
    // The table ends at index 7 with 10000, and from there each index adds 5000: index 10 gives
    // 10000 + 3 * 5000 = 25000. For the highest index that sum does not fit an int and stops at
    // the maximum.
    const struct {
        int index;
        int level;
    } cases[] = {{0, 50}, {3, 500}, {7, 10000}, {8, 15000}, {10, 25000}, {12, 35000}, {MAX_INT, MAX_INT}};
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::ClassicTrophyLevel(c.index), c.level) << c.index;
        // DataMgr has to give the same answer as the rule for every row, including the one at the
        // limit.
        EXPECT_EQ(DataMgr::GetClassicTrophyLevel(c.index), c.level) << c.index;
    }
}

TEST_F(GameDataTest, AddContainerMemoryIsPerMode) {
    DataMgr* data = StartRun();
    data->SetAddContainerPropUsedState(true);  // GUIDE: not remembered
    EXPECT_FALSE(data->GetAddContainerPropUsedState());
    data->SetMode(GameMode::CLASSIC);
    data->SetAddContainerPropUsedState(true);
    EXPECT_TRUE(data->GetAddContainerPropUsedState());
    data->SetMode(GameMode::CHALLENGE);
    EXPECT_FALSE(data->GetAddContainerPropUsedState());
    data->SetAddContainerPropUsedState(true);
    // Clearing the mark in CHALLENGE must leave the one set in CLASSIC alone, which the next mode
    // change shows.
    data->SetAddContainerPropUsedState(false);
    data->SetMode(GameMode::CLASSIC);
    EXPECT_TRUE(data->GetAddContainerPropUsedState());

    // The marks are stored with the player's data, so a restart does not hand the used prop back
    // in the same level.
    data = StartRun();
    EXPECT_TRUE(data->IsClassicPropAddUsed());
    EXPECT_FALSE(data->IsChallengePropAddUsed());
}

}  // namespace
