// The one-pass JSON reader: the same tree as the library's own reader for every shipped data
// file and for the corners of the syntax, and a refusal at each limit that says which one.
#include "engine/assets/JsonDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Puts a JSON parser to the test that returns a tree or, on refusal, an empty result with a
// message in problem. Accepted text is compared with the tree nlohmann::json builds from the same
// string, and refused text is judged by its message. The tests share one helper that passes the
// limits on, where {} selects the defaults. The later tests cover tight limits, malformed text and
// nesting far past the default depth.
std::optional<nlohmann::json> Parse(const std::string& text, const JsonDocument::Limits& limits,
                                    std::string& problem) {
    return JsonDocument::Parse(text, limits, problem);
}

TEST(JsonDocument, BuildsTheSameTreeAsTheLibrary) {
    // The long integer is the largest unsigned 64-bit value and does not fit a signed one. For a
    // repeated key the library keeps the last value, so the reader has to end with 2 for "same".
    const std::string corners[] = {
        "0",
        "\"text \\u00e9\\n\"",
        "[]",
        "{}",
        R"({"a": 1, "b": [true, false, null, -2, 3.5e3, 18446744073709551615], "c": {"d": {"e": []}}})",
        R"({"same": 1, "same": 2})",
        R"([[1, [2, [3]]], {"x": [{}]}])",
    };
    for (const std::string& text : corners) {
        std::string problem;
        const auto tree = Parse(text, {}, problem);
        ASSERT_TRUE(tree.has_value()) << text << ": " << problem;
        EXPECT_EQ(*tree, nlohmann::json::parse(text)) << text;
    }
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(POURLUME_TEST_SOURCE_DIR "/../data")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string problem;
        const auto tree = Parse(text.str(), {}, problem);
        ASSERT_TRUE(tree.has_value()) << entry.path() << ": " << problem;
        EXPECT_EQ(*tree, nlohmann::json::parse(text.str())) << entry.path();
        ++files;
    }
    // Without this floor the loop would also pass on a folder that holds no JSON at all.
    EXPECT_GT(files, 20);
}

TEST(JsonDocument, EachLimitRefusesJustPastItself) {
    // Limits are given as depth, entries per container, values in total and bytes of text.
    // Containers count as values: [[1],[2]] has five, and adding 3 makes six. Keys and strings
    // share the text budget: "ab" with "cd" is 4 bytes, "ab" with "cde" is 5.
    const struct {
        const char* name;
        std::string within;
        std::string past;
        JsonDocument::Limits limits;
        const char* problem;
    } cases[] = {
        {"depth", "[[[1]]]", "[[[[1]]]]", {3, 100, 100}, "nested deeper than 3"},
        {"depth in objects",
         R"({"a":{"b":1}})",
         R"({"a":{"b":{"c":1}}})",
         {2, 100, 100},
         "nested deeper than 2"},
        {"array entries", "[1,2,3]", "[1,2,3,4]", {8, 3, 100}, "an array or object of more than 3 entries"},
        {"object entries",
         R"({"a":1,"b":2})",
         R"({"a":1,"b":2,"c":3})",
         {8, 2, 100},
         "an array or object of more than 2 entries"},
        {"values", "[[1],[2]]", "[[1],[2],3]", {8, 100, 5}, "more than 5 values"},
        {"text", R"({"ab":"cd"})", R"({"ab":"cde"})", {8, 100, 100, 4}, "more than 4 bytes of text"},
        {"text in keys",
         R"({"ab":1,"c":2})",
         R"({"ab":1,"cd":2,"e":3})",
         {8, 100, 100, 4},
         "more than 4 bytes of text"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_TRUE(Parse(c.within, c.limits, problem).has_value()) << c.name << ": " << problem;
        EXPECT_FALSE(Parse(c.past, c.limits, problem).has_value()) << c.name;
        // The other limits in a row are loose enough for its text, so the exact message proves
        // that the intended one refused it.
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

TEST(JsonDocument, BrokenTextIsRefusedWithoutQuotingIt) {
    for (const std::string text :
         {"{\"secret-token\": ", "[1, 2", "{\"secret-token\" 1}", "", "tru", "[1] 2"}) {
        std::string problem;
        EXPECT_FALSE(Parse(text, {}, problem).has_value()) << text;
        EXPECT_TRUE(problem.starts_with("not valid JSON")) << problem;
        EXPECT_EQ(problem.find("secret"), std::string::npos) << problem;
    }
}

TEST(JsonDocument, HostileNestingStopsAtTheLimitWithoutBuildingIt) {
    std::string problem;
    // The brackets balance, so the text is well-formed and only its depth can be the reason for
    // refusal.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_FALSE(Parse(deep, {}, problem).has_value());
    EXPECT_EQ(problem, "nested deeper than 64");
}

}  // namespace
