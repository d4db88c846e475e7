// The outside services in whole runs of the game binary: a won level reaches the event log and a
// loopback collector, no token reaches any file, and a run killed by SIGSEGV leaves a crash report
// that the next start logs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary as a child process and judges it from outside: by its exit status, the
// files left in a temporary user directory, and the bodies a local HTTP server received. The level
// test goes through the shell with RunGame, then reduces both the event file and the posted
// batches with LevelEvents, so one expected list serves for both. The crash test forks the game
// itself, because it needs the process id and a script pipe it can hold open while it sends the
// signal. It then starts the game again on the same directory.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsing runs with exceptions off, so a line that is not JSON stays in the list as a discarded
// value. A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> JsonLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

// "name joueny_type level_number" of each level event, in order.
std::vector<std::string> LevelEvents(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> found;
    for (const auto& event : events) {
        if (event.value("service", "") == "analytics" &&
            (event.value("name", "") == "level_started" || event.value("name", "") == "level_won")) {
            // An analytics event named level_won with joueny_type "classic" and level_number "1"
            // becomes "level_won classic 1". The number is read as text; a missing parameter
            // leaves its place empty.
            found.push_back(event["name"].get<std::string>() + " " +
                            event["parameters"].value("joueny_type", "") + " " +
                            event["parameters"].value("level_number", ""));
        }
    }
    return found;
}

// The arguments are pasted into a shell command unquoted, so a caller quotes its own paths and
// times. The call blocks until the game has ended, which makes its files complete for the checks
// that follow. The result is -1 when the shell did not exit normally.
int RunGame(const std::string& arguments, const fs::path& userDir) {
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"") +
                                POURLUME_BINARY + "\" --headless --user-dir \"" + userDir.string() +
                                "\" --data-dir \"" + POURLUME_DEFAULT_DATA_DIR + "\" " + arguments +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<fs::path> CrashReports(const fs::path& userDir, const std::string& extension) {
    std::vector<fs::path> reports;
    std::error_code error;
    // The error_code overload turns a missing crashes directory into an empty loop instead of an
    // exception, so a run without crashes yields an empty list.
    for (const auto& entry : fs::directory_iterator(userDir / "crashes", error)) {
        if (entry.path().extension() == extension) {
            reports.push_back(entry.path());
        }
    }
    return reports;
}

TEST(ServicesRun, AWonLevelReachesTheEventLogAndTheCollectorAndNoTokenReachesAFile) {
    TempDir user;
    LoopbackHttpServer collector;
    user.Write("Deployment.json", R"({"analyticsCollectorUrl": ")" + collector.Url("/collect") + "\"}");
    const fs::path script = fs::path(POURLUME_TEST_SOURCE_DIR) / "flow" / "classic_level_by_taps.script";
    ASSERT_EQ(
        RunGame("--level classic:1 --start-time \"2026/12/23 10:00:00\" --script \"" + script.string() + "\"",
                user.Path()),
        0);

    const std::vector<std::string> wanted = {"level_started classic 1", "level_won classic 1"};
    const auto logged = JsonLines(user.Path() / "events.jsonl");
    EXPECT_EQ(LevelEvents(logged), wanted);

    std::vector<nlohmann::json> sent;
    // One posted body can carry several events; they are joined in order of arrival so that
    // splitting into batches does not affect the comparison.
    for (const std::string& body : collector.PostedBodies()) {
        const auto batch = nlohmann::json::parse(body);
        for (const auto& event : batch["events"]) {
            sent.push_back(event);
        }
    }
    EXPECT_EQ(LevelEvents(sent), wanted);
    EXPECT_FALSE(fs::exists(user.Path() / "analytics-outbox.jsonl")) << "everything was accepted";

    const auto shipped =
        nlohmann::json::parse(FileText(fs::path(POURLUME_DEFAULT_DATA_DIR) / "Settings/Deployment.json"));
    // The tokens come from the shipped settings, so the search follows that file when its tokens
    // change.
    std::vector<std::string> secrets = {shipped["attributionAppToken"].get<std::string>()};
    for (const char* table :
         {"attributionEventTokens", "attributionCoinTokens", "attributionClassicLevelTokens"}) {
        for (const auto& token : shipped[table]) {
            secrets.push_back(token.get<std::string>());
        }
    }
    const std::string files = FileText(user.Path() / "events.jsonl") + FileText(user.Path() / "pourlume.log");
    for (const std::string& secret : secrets) {
        // An empty token would reduce the searches below to a pair of quotes and a single space,
        // which ordinary text contains.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(files.find("\"" + secret + "\""), std::string::npos) << "a token in the clear";
        EXPECT_EQ(files.find(" " + secret), std::string::npos) << "a token in the clear";
    }
}

TEST(ServicesRun, ARunKilledBySegvLeavesAReportThatTheNextStartLogs) {
    TempDir user;
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(input[1]);
        close(output[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string userDir = user.Path().string();
        execl(POURLUME_BINARY, POURLUME_BINARY, "--headless", "--user-dir", userDir.c_str(), "--data-dir",
              POURLUME_DEFAULT_DATA_DIR, "--script", "-", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    // The parent drops its copies of the child's ends. With output[1] still open here, fgets would
    // never see the end of the stream if the game died early.
    close(input[0]);
    close(output[1]);
    // Once a state line is out the game is running, its handlers in place; it then waits for the
    // next command.
    const std::string commands = "wait 1\nstate\n";
    ASSERT_EQ(write(input[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    FILE* lines = fdopen(output[0], "r");
    ASSERT_NE(lines, nullptr);
    bool running = false;
    char buffer[1 << 16];
    while (!running && std::fgets(buffer, sizeof buffer, lines) != nullptr) {
        // Other output lines are skipped; the answer to "state" is recognised by its opening
        // brace.
        running = buffer[0] == '{';
    }
    ASSERT_TRUE(running) << "the game never answered";
    ASSERT_EQ(kill(game, SIGSEGV), 0);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    std::fclose(lines);
    close(input[1]);
    // Ending by a signal and exiting with a nonzero status both pass; only a clean exit with 0
    // fails.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto reports = CrashReports(user.Path(), ".new");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = FileText(reports[0]);
    EXPECT_NE(report.find("what: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("build: "), std::string::npos) << report;
    EXPECT_NE(report.find("last log lines:\n  ["), std::string::npos) << report;

    ASSERT_EQ(RunGame("--frames 1", user.Path()), 0);
    const std::string log = FileText(user.Path() / "pourlume.log");
    // The next start is expected to rename the report from .new to .txt and to log the new path,
    // which is why no .new file may remain.
    const fs::path logged = fs::path(reports[0]).replace_extension(".txt");
    EXPECT_NE(log.find("An earlier run crashed; its report is " + logged.string()), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(logged));
    EXPECT_TRUE(CrashReports(user.Path(), ".new").empty());
}

}  // namespace
