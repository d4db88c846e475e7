// The command line: accepted forms and refusals with a reason.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

// Feeds argument lists to CommandLine::Parse and checks either the fields of the parsed line or a
// refusal that comes with a reason. An option that was not given, such as the data directory here,
// must stay unset.
TEST(CommandLine, ReadsOptionsAndValues) {
    std::string error;
    const auto line = CommandLine::Parse(
        {"--headless", "--frames", "600", "--size", "1080x1920", "--user-dir", "/tmp/u", "--screenshot", "a.png",
         "--autoplay", "2000"},
        error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->frames, 600);
    EXPECT_EQ(line->width, 1080);
    EXPECT_EQ(line->height, 1920);
    EXPECT_EQ(line->userDir, "/tmp/u");
    EXPECT_EQ(line->screenshot, "a.png");
    EXPECT_FALSE(line->dataDir);
    EXPECT_EQ(line->autoplay, 2000);
}

TEST(CommandLine, RefusesUnknownOptionsAndBadValues) {
    // Each list has one mistake, such as a missing value, a negative count, trailing letters, a
    // size without a height, a zero, or a word without dashes.
    const std::vector<std::vector<std::string>> cases = {
        {"--fly"}, {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"},
        {"--size", "540"}, {"--size", "0x960"}, {"--user-dir", ""}, {"headless"},
        {"--autoplay"}, {"--autoplay", "0"}, {"--autoplay", "5x"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, TheSamplePopupIsNamedOrTheSettingsPopup) {
    struct Case {
        std::vector<std::string> args;
        const char* popup;
    };
    // The popup's name is optional: when the next argument is another option, the name falls back
    // to "setting" and that option is not swallowed.
    const Case cases[] = {
        {{"--sample-popup"}, "setting"},
        {{"--sample-popup", "--headless"}, "setting"},
        {{"--sample-popup", "rate"}, "rate"},
        {{"--sample-popup", "level-set", "--headless"}, "level-set"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto line = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_TRUE(line->samplePopup);
        EXPECT_EQ(line->samplePopupName, c.popup);
    }
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--sample-popup", "trophy"}, error));
    // The reason must quote the rejected name.
    EXPECT_NE(error.find("trophy"), std::string::npos);
}
