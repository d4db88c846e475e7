// The two helping switches (colour marks, early dead-end warning): off for a new player, each in
// a record of its own in the plain store, read back by the next run, and a damaged stored value
// read as off with a log line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Model_Message.h"
#include "game/DataMgr.h"
#include "puzzle/ColorMarks.h"
#include "tests/game/GameDataFixture.h"

namespace {

using Msg = Model_Message::Data;

struct SwitchCase {
    const char* name;
    const char* key;
    const char* logName;  // how the warning names it
    std::function<bool(DataMgr*)> read;
    std::function<void(DataMgr*, bool)> write;
    const std::string* message;
};

const std::vector<SwitchCase>& Switches() {
    static const std::vector<SwitchCase> cases = {
        {"colour marks", "ColorMark_ColorMark_Int32_enabled", "colour mark",
         [](DataMgr* d) { return d->ColorMarksEnabled(); }, [](DataMgr* d, bool v) { d->SetColorMarksEnabled(v); },
         &Msg::ON_COLOR_MARK_SWITCH_STATE_CHANGED},
        {"dead-end warning", "DeadEndWarning_DeadEndWarning_Int32_enabled", "dead-end warning",
         [](DataMgr* d) { return d->DeadEndWarningEnabled(); },
         [](DataMgr* d, bool v) { d->SetDeadEndWarningEnabled(v); }, &Msg::ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED},
    };
    return cases;
}

TEST_F(GameDataTest, TheHelpingSwitchesStartOffAndKeepTheirOwnKeysAcrossRuns) {
    for (const SwitchCase& s : Switches()) {
        DataMgr* data = StartRun();
        EXPECT_FALSE(s.read(data)) << s.name;
        EXPECT_FALSE(ColorMarks::Shown()) << s.name;
        const auto before = Plain().Rows("SELECT key, kind, value FROM prefs ORDER BY key");
        s.write(data, true);
        EXPECT_TRUE(s.read(data)) << s.name;
        EXPECT_EQ(Count(*s.message), 1) << s.name;
        EXPECT_EQ(PlainRow(s.key), (SqlFile::Row{"int", "1"})) << s.name;
        // Exactly the switch's own row is new; every row there was stays as it was.
        auto after = Plain().Rows("SELECT key, kind, value FROM prefs WHERE key != '" + std::string(s.key) +
                                  "' ORDER BY key");
        EXPECT_EQ(after, before) << s.name;

        data = StartRun();
        EXPECT_TRUE(s.read(data)) << s.name << " read back";
        // The drawing follows the colour-mark switch from the start of the run.
        EXPECT_EQ(ColorMarks::Shown(), s.message == &Msg::ON_COLOR_MARK_SWITCH_STATE_CHANGED) << s.name;
        s.write(data, false);
        EXPECT_EQ(PlainRow(s.key), (SqlFile::Row{"int", "0"})) << s.name;
        EXPECT_FALSE(ColorMarks::Shown()) << s.name;
        data = StartRun();
        EXPECT_FALSE(s.read(data)) << s.name << " read back off";
    }
}

TEST_F(GameDataTest, ADamagedSwitchReadsAsOffWithOneLogLine) {
    const struct {
        const char* name;
        const char* kind;
        const char* valueSql;
        bool ownLine;  // the switch's own warning (a value of the wrong kind is the store's to report)
    } damage[] = {
        {"two", "int", "2", true},
        {"negative", "int", "-1", true},
        {"largest", "int", "2147483647", true},
        {"text", "int", "'on'", false},
    };
    for (const SwitchCase& s : Switches()) {
        for (const auto& d : damage) {
            StartRun();
            PutPlain(s.key, d.kind, d.valueSql);
            warnings.clear();
            DataMgr* data = StartRun();
            EXPECT_FALSE(s.read(data)) << s.name << ", " << d.name;
            EXPECT_FALSE(s.read(data)) << s.name << ", " << d.name;
            EXPECT_FALSE(ColorMarks::Shown()) << s.name << ", " << d.name;
            std::size_t own = 0;
            for (const std::string& line : warnings) {
                own += line.find(s.logName) != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(own, d.ownLine ? 1u : 0u) << s.name << ", " << d.name << ": " << ::testing::PrintToString(warnings);
            EXPECT_FALSE(warnings.empty()) << s.name << ", " << d.name;
            // The next write mends it.
            s.write(data, true);
            EXPECT_EQ(PlainRow(s.key), (SqlFile::Row{"int", "1"})) << s.name << ", " << d.name;
            s.write(data, false);
        }
    }
}

}  // namespace
