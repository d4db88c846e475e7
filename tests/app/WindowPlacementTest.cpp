// The window's own record: stored and read back, damaged values opening the default size, and a
// place off every display brought back on screen.
#include <gtest/gtest.h>

#include "app/WindowPlacement.h"
#include "engine/core/AppPaths.h"
#include "game/PlainPrefsMgr.h"
#include "tests/support/TempDir.h"

namespace {

using Placement = WindowPlacement::Placement;
using Record = WindowPlacement::Record;

// A 1920 x 1080 display with a second 1280 x 1024 one to its right.
const std::vector<SDL_Rect> DISPLAYS = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
const Placement DEFAULT{540, 960, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlainPrefsMgr::Close();
        AppPaths::SetUserDir(user.Path());
    }
    void TearDown() override { PlainPrefsMgr::Close(); }
    TempDir user;
};

TEST_F(WindowPlacementTest, ASavedWindowReadsBackInANewRun) {
    EXPECT_EQ(WindowPlacement::Load(540, 960, DISPLAYS), DEFAULT);
    WindowPlacement::SaveRecord({true, 700, 1100, 2000, 40});
    // The store is closed and opened again, as by the next run.
    PlainPrefsMgr::Close();
    EXPECT_EQ(WindowPlacement::Load(540, 960, DISPLAYS), (Placement{700, 1100, 2000, 40}));
    // The record keeps to keys of its own: no other row was written.
    EXPECT_EQ(PlainPrefsMgr::Prefs().StoredCount(), 5u);
}

TEST_F(WindowPlacementTest, ValuesThatCannotBeAWindowOpenTheDefault) {
    const Record cases[] = {
        {true, 0, 960, 10, 10},        {true, 540, -5, 10, 10},        {true, 100000, 960, 10, 10},
        {true, 540, 960, 10, 9000000}, {true, 540, 960, -9000000, 10},
    };
    for (const Record& record : cases) {
        SCOPED_TRACE(std::to_string(record.width) + "x" + std::to_string(record.height) + " at " +
                     std::to_string(record.x) + "," + std::to_string(record.y));
        EXPECT_EQ(WindowPlacement::FromRecord(record, 540, 960, DISPLAYS), DEFAULT);
    }
}

TEST_F(WindowPlacementTest, AHandEditedRowThatIsNoNumberOpensTheDefault) {
    WindowPlacement::SaveRecord({true, 700, 1100, 100, 100});
    PlainPrefs& prefs = PlainPrefsMgr::Prefs();
    prefs.SetString(
        PlainPrefsMgr::GetSplicingName(WindowPlacement::RECORD_NAME, Field("width", &Record::width)), "wide");
    prefs.Flush();
    PlainPrefsMgr::Close();
    EXPECT_EQ(WindowPlacement::Load(540, 960, DISPLAYS), DEFAULT);
}

TEST_F(WindowPlacementTest, APlaceOffEveryDisplayIsBroughtBackToTheMiddle) {
    const struct {
        int x, y;
        bool kept;
    } cases[] = {
        {100, 100, true},    {2500, 200, true},  // on the second display
        {-400, 50, true},                        // partly off the left edge, its top still grabbable
        {5000, 100, false},                      // right of both displays
        {100, -2000, false},                     // above them
        {100, 1070, false},                      // only its last pixels of title bar on screen
        {3150, 1000, false},                     // in the corner under the second display's bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const Placement placement =
            WindowPlacement::FromRecord({true, 540, 960, c.x, c.y}, 540, 960, DISPLAYS);
        EXPECT_EQ(placement.width, 540);
        EXPECT_EQ(placement.x, c.kept ? c.x : SDL_WINDOWPOS_CENTERED);
        EXPECT_EQ(placement.y, c.kept ? c.y : SDL_WINDOWPOS_CENTERED);
    }
}

}  // namespace
