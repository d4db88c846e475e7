// The local event log: the shape of a line, what is refused, and the size cap with its one
// previous file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/analytics/EventLog.h"
#include "tests/support/TempDir.h"

namespace {

// Formats event records as single JSON lines and appends them to a size-capped file in a temporary
// folder. FormatLine builds the text and Append decides whether it may go in, so the two are
// tested apart. When a line no longer fits, the current file becomes the previous one and the line
// opens a new file; Lines reads either file back for comparison.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    TempDir user;
};

TEST_F(EventLogTest, ALineHoldsTimeServiceNameAndParametersInThatOrder) {
    const std::string line =
        EventLog::FormatLine("analytics", "level_started", {{"level_number", "3"}, {"current_level", 3}});
    // The ordered type keeps the keys as they stand in the text. Plain nlohmann::json sorts them
    // by name and would hide a wrong order.
    const auto parsed = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& item : parsed.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "service", "name", "parameters"}));
    EXPECT_EQ(parsed["service"], "analytics");
    EXPECT_EQ(parsed["name"], "level_started");
    EXPECT_EQ(parsed["parameters"]["level_number"], "3");
    EXPECT_EQ(parsed["parameters"]["current_level"], 3);
    // UTC with milliseconds, e.g. 2026-12-25T14:20:53.123Z.
    const std::string time = parsed["time"];
    // Ten characters of date, the T, eight of time, a dot with three digits and the Z make 24. The
    // length is asserted first because the next check reads index 10.
    ASSERT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time[10], 'T');
    EXPECT_EQ(time.back(), 'Z');
}

TEST_F(EventLogTest, TextThatIsNotUtf8IsReplacedRatherThanLost) {
    const std::string line =
        EventLog::FormatLine("analytics", "rv_shown", {{"rv_placement", std::string("Add\xff")}});
    const auto parsed = nlohmann::json::parse(line);
    // The byte 0xFF can never occur in UTF-8, and the JSON library throws on such text by default.
    // Here it becomes the replacement character U+FFFD, three bytes long, and the rest of the
    // value survives.
    EXPECT_EQ(parsed["parameters"]["rv_placement"], "Add\xEF\xBF\xBD");
}

TEST_F(EventLogTest, AppendsOneLinePerRecordAndRefusesLinesThatWouldBreakTheFile) {
    EventLog log(user.Path());
    EXPECT_TRUE(log.Append(R"({"n":1})"));
    EXPECT_TRUE(log.Append(R"({"n":2})"));
    // A line break inside a record would turn it into two broken lines for anyone reading the file
    // line by line.
    EXPECT_FALSE(log.Append("{\"n\":\n3}"));
    EXPECT_FALSE(log.Append(std::string(EventLog::MAX_LINE_BYTES + 1, 'x')));
    // Refused records leave nothing behind, not even a part of a line.
    EXPECT_EQ(Lines(log.File()), (std::vector<std::string>{R"({"n":1})", R"({"n":2})"}));
}

TEST_F(EventLogTest, AFullFileBecomesThePreviousOneAndTheNewestLineStartsAFreshFile) {
    const std::string line = R"({"event":"0123456789"})";  // 22 bytes, 23 with its newline
    const std::uintmax_t cap = 23 * 4;
    {
        EventLog log(user.Path(), cap);
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(log.Append(line));
        }
        EXPECT_FALSE(std::filesystem::exists(log.PreviousFile())) << "four lines fit the cap exactly";
    }
    // A new log (the next run) counts what the file already holds.
    EventLog log(user.Path(), cap);
    // The file already holds 4 * 23 = 92 bytes, exactly the cap, so this line forces the change of
    // files. A log that began counting at zero would have let the file grow past the cap.
    ASSERT_TRUE(log.Append(R"({"event":"newest"})"));
    EXPECT_EQ(Lines(log.PreviousFile()).size(), 4u);
    EXPECT_EQ(Lines(log.File()), std::vector<std::string>{R"({"event":"newest"})"});
    // The fresh file holds 19 bytes, so three of these lines fit (88) and the fourth starts
    // another file; that one takes four, and the last three go into a third. Each change replaces
    // the previous file, so there are never more than two.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(log.Append(line));
    }
    EXPECT_LE(std::filesystem::file_size(log.File()), cap);
    EXPECT_LE(std::filesystem::file_size(log.PreviousFile()), cap);
}

}  // namespace
