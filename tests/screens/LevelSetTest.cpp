// The debug level-and-coin setter: what it shows, what exit stores (the level kept playable, the
// extra-tube flags cleared, the level rebuilt), "ERR" for input that is no number, and an edit
// still open when exit is tapped.
#include <gtest/gtest.h>

#include "framework/Model_Message.h"
#include "game/DataMgr.h"
#include "screens/debug/Controller_LevelSet.h"
#include "tests/screens/PopupFixture.h"

namespace {

using Msg = Model_Message;
using GameMode = Model_Sort::GameMode;

const char* const LEVEL_FIELD = "DEBUG_PopupLevelSet/IMG_Panel/TEXT_LevelInputField";
const char* const COIN_FIELD = "DEBUG_PopupLevelSet/IMG_Panel/TEXT_CoinInputField";
const char* const EXIT = "DEBUG_PopupLevelSet/IMG_Panel/BUT_Exit";

class LevelSetTest : public PopupTest {
protected:
    // Steps the engine 0.6 s after the request, so what follows meets the panel after that time,
    // not in its opening frame.
    void Open() {
        Controller_LevelSet::OpenLevelSetPanel();
        engine.StepSeconds(0.6);
    }
    // Looks the field up afresh on each call; the path has to resolve, so call this only with the
    // panel open.
    static InputField* Field(const char* path) {
        return ScriptRunner::FindByScenePath(path)->GetComponent<InputField>();
    }
    // As a player does it: tap the field, take its text away, type, and leave it with Return
    // unless `submit` is false.
    void Type(const char* path, const std::string& typed, bool submit = true) {
        Tap(path);
        InputField* field = Field(path);
        // A fatal assertion here leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(field->IsFocused()) << path;
        while (!field->GetText().empty()) {
            field->Backspace();
        }
        field->TypeText(typed);
        if (submit) {
            // The key event is only queued, so the step after it is needed before the submitted
            // text can be read.
            SDL_Event enter{};
            enter.type = SDL_KEYDOWN;
            enter.key.keysym.sym = SDLK_RETURN;
            InputField::QueueSdlEvent(enter);
            engine.Step();
        }
    }
};

TEST_F(LevelSetTest, ShowsTheCurrentModesLevelAndTheCoinsEachTimeItOpens) {
    DataMgr* data = DataMgr::Instance();
    // The two modes hold different levels, 37 and 812, so a panel reading the wrong mode's level
    // fails.
    data->SetMode(GameMode::CHALLENGE);
    data->SetChallengeCurrentLevel(37);
    data->SetClassicLevel(812);
    data->SetCoinNum(420);
    Open();
    EXPECT_EQ(Field(LEVEL_FIELD)->GetText(), "37");
    EXPECT_EQ(Field(COIN_FIELD)->GetText(), "420");
    Tap(EXIT);
    // Switched between two openings: 812 appears only if opening reads the data again.
    data->SetMode(GameMode::CLASSIC);
    Open();
    EXPECT_EQ(Field(LEVEL_FIELD)->GetText(), "812");
}

TEST_F(LevelSetTest, ExitStoresAPlayableLevelAndTheCoinsThenHasTheLevelRebuilt) {
    struct Case {
        GameMode mode;
        const char* typed;
        int stored;
    };
    // The upper bound of 100 holds for challenge only: 250 becomes 100 there but stays 250 in
    // classic. Zero rises to 1 in both. "000731" must read as decimal 731; taken as octal it would
    // be 473.
    const Case cases[] = {
        {GameMode::CHALLENGE, "250", 100}, {GameMode::CHALLENGE, "64", 64},
        {GameMode::CHALLENGE, "0", 1},     {GameMode::CLASSIC, "250", 250},
        {GameMode::CLASSIC, "0", 1},       {GameMode::CLASSIC, "000731", 731},
    };
    // A reference, so later messages show up in it without asking again.
    const int& restarts = Count(Msg::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
    DataMgr* data = DataMgr::Instance();
    int expectedRestarts = 0;
    for (const Case& c : cases) {
        data->SetMode(c.mode);
        // Exit clears both flags whichever mode is on, so each pass has to set them again.
        data->SetIsClassicPropAddUsed(true);
        data->SetIsChallengePropAddUsed(true);
        Open();
        Type(LEVEL_FIELD, c.typed);
        Type(COIN_FIELD, "9000");
        Tap(EXIT);
        EXPECT_EQ(data->GetLevel(), c.stored) << c.typed;
        EXPECT_EQ(data->CoinNum(), 9000);
        EXPECT_FALSE(data->IsClassicPropAddUsed());
        EXPECT_FALSE(data->IsChallengePropAddUsed());
        // One restart per exit: 1 after the first case, 6 after the last, so a missing or doubled
        // message fails.
        EXPECT_EQ(restarts, ++expectedRestarts);
        EXPECT_FALSE(Shown(UIType::DEBUG_LEVEL_SET));
    }
}

TEST_F(LevelSetTest, InputThatIsNoNumberShowsErrAndKeepsTheValue) {
    DataMgr* data = DataMgr::Instance();
    data->SetMode(GameMode::CLASSIC);
    data->SetClassicLevel(12);
    data->SetCoinNum(300);
    Open();
    // Erases the 12 and submits an empty field, which does not parse.
    Type(LEVEL_FIELD, "");
    EXPECT_EQ(Field(LEVEL_FIELD)->GetText(), "ERR");
    Type(COIN_FIELD, "abc");  // the field takes digits only, so nothing is typed
    EXPECT_EQ(Field(COIN_FIELD)->GetText(), "ERR");
    // Text set from elsewhere is checked as well when the edit ends.
    Tap(COIN_FIELD);
    // Setting the text directly gets round the digit filter, and ending the edit without Return
    // must still run the check.
    Field(COIN_FIELD)->SetText("12a");
    Field(COIN_FIELD)->DeactivateInputField();
    EXPECT_EQ(Field(COIN_FIELD)->GetText(), "ERR");
    // Both fields read "ERR" at this point, so exit has no number to store and 12 and 300 stay.
    Tap(EXIT);
    EXPECT_EQ(data->ClassicLevel(), 12);
    EXPECT_EQ(data->CoinNum(), 300);
}

TEST_F(LevelSetTest, AnEditStillOpenWhenExitIsTappedCounts) {
    DataMgr::Instance()->SetMode(GameMode::CLASSIC);
    Open();
    Type(LEVEL_FIELD, "42", false);
    // Without this check, an edit that had already ended would let the test pass without covering
    // the open one.
    ASSERT_TRUE(Field(LEVEL_FIELD)->IsFocused());
    Tap(EXIT);
    EXPECT_EQ(DataMgr::Instance()->ClassicLevel(), 42);
}

TEST(LevelSetParse, TakesWholeNumbersThatFitAndNothingElse) {
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    // 2147483647 is the largest 32-bit int; one more is refused, not wrapped. A leading minus is
    // accepted, a leading plus is not.
    const Case cases[] = {
        {"7", true, 7},           {"-3", true, -3},  {"0042", true, 42},
        {"", false, 0},           {"ERR", false, 0}, {"4 2", false, 0},
        {"12a", false, 0},        {"+5", false, 0},  {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
    };
    for (const Case& c : cases) {
        // No case holds -99, so finding it afterwards proves that a refused text left the output
        // untouched; starting from 0 would hide a parser that writes 0 on failure.
        int value = -99;
        EXPECT_EQ(UICtrl_LevelSet::TryParseNumber(c.text, value), c.accepted) << c.text;
        EXPECT_EQ(value, c.accepted ? c.value : -99) << c.text;
    }
}

}  // namespace
