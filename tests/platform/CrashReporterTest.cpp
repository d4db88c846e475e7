// Crash reports: a fatal signal or an uncaught failure in a child process leaves one report with
// what happened, where, the build and the last log lines; the next start logs new reports, sends
// each unsent one to the collector once, and keeps only the newest.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/crash/CrashReporter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// Crashes child processes on purpose and reads the report they leave, then plays the following
// start by putting report files in a temporary folder and calling Install. A report's progress is
// carried by its file extension: new, then logged, then sent. That is why the later tests can set
// up any past state just by choosing file names. The reporter and the log are shared by the whole
// process, so both fixtures uninstall the reporter and restore the log's stderr output in
// TearDown.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reading the folder through the error code overload makes a folder that does not exist give an
// empty list instead of an exception. Directory order is unspecified, so the paths are sorted;
// with dates in the names, the first one is the oldest report.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                           const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Polls the condition every 2 ms and gives up once the limit has passed. The condition is tested
// before the clock, so one that already holds returns at once, and the long default costs time
// only when something fails.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The process ended abnormally: killed by its signal, or (under a sanitizer, whose handler runs
// after ours) exited with a failure.
bool EndedAbnormally(int status) {
    // The exit code may be read only after WIFEXITED has confirmed a normal exit. A child that
    // ends with code 0 is turned down, so a handler that swallowed the crash would fail the test.
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

[[noreturn]] void Throw() {
    throw std::runtime_error("the bottle is full");
}

// One way to crash: crash runs in the child process, and every string in reported must appear
// somewhere in the report text. The plain function pointer accepts lambdas as long as they capture
// nothing.
struct CrashCase {
    const char* name;
    void (*crash)();
    std::vector<std::string> reported;
};

class CrashReporterTest : public ::testing::TestWithParam<CrashCase> {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override {
        CrashReporter::Uninstall();
        Log::SetStderrEnabled(true);
    }

    TempDir user;
    // Built from user, so it must stay declared after it: members are initialized in declaration
    // order.
    std::filesystem::path folder = user.Path() / CrashReporter::FOLDER_NAME;
};

TEST_P(CrashReporterTest, AFatalFailureLeavesOneReportWithWhatWhereTheBuildAndTheLastLogLines) {
    // The fast style forks and carries straight on in the child, so parent and child share this
    // fixture's folder path. The threadsafe style would start the test again in a new process with
    // a fixture of its own, and the parent could look in the wrong folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const CrashCase& crash = GetParam();
    // The block runs in the child alone; the parent gets its wait status through EndedAbnormally
    // and afterwards sees nothing but the files on disk.
    EXPECT_EXIT(
        {
            CrashReporter::Install(folder, "9.8.7", "");
            for (int i = 0; i < 30; ++i) {
                Log::Info("pouring " + std::to_string(i));
            }
            Log::Warning("the last line\nbefore the crash");
            crash.crash();
        },
        EndedAbnormally, "");
    const auto reports = FilesIn(folder, CrashReporter::NEW_EXTENSION);
    ASSERT_EQ(reports.size(), 1u) << "one report, however the process then ends";
    const std::string text = FileText(reports[0]);
    EXPECT_NE(text.find("build: 9.8.7"), std::string::npos) << text;
    EXPECT_NE(text.find("where: "), std::string::npos) << text;
    for (const std::string& part : crash.reported) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    // The message was logged with a line break in it. The report shows a space there, so one log
    // record stays on one line.
    EXPECT_NE(text.find("[warning] the last line before the crash"), std::string::npos) << text;
    EXPECT_NE(text.find("[info] pouring 29"), std::string::npos) << text;
    // After "pouring 9" come twenty more info lines and the warning, so the report may hold at
    // most the last 21 lines, while "pouring 29" must still be among them.
    EXPECT_EQ(text.find("pouring 9\n"), std::string::npos) << "only the last lines are kept\n" << text;
}

// The first case is a real memory fault, so its report has an address and an instruction; a raised
// signal has a sender instead. The exception is thrown on a thread of its own because GoogleTest
// catches what escapes a death test statement, whereas an exception leaving a thread's function
// ends in std::terminate.
INSTANTIATE_TEST_SUITE_P(
    Failures, CrashReporterTest,
    ::testing::Values(CrashCase{"SegmentationFault",
                                [] {
                                    // Being volatile, the address is unknown to the optimizer,
                                    // which could otherwise drop or change the invalid write. The
                                    // same number is expected back as the fault address.
                                    volatile std::uintptr_t unmapped = 0x10;
                                    *reinterpret_cast<volatile int*>(unmapped) = 1;
                                },
                                {"what: SIGSEGV", "fault address 0x10", "instruction 0x"}},
                      CrashCase{
                          "SegvRaised", [] { std::raise(SIGSEGV); }, {"what: SIGSEGV", "sent by process"}},
                      CrashCase{"BusError", [] { std::raise(SIGBUS); }, {"what: SIGBUS"}},
                      CrashCase{"ArithmeticFault", [] { std::raise(SIGFPE); }, {"what: SIGFPE"}},
                      CrashCase{"IllegalInstruction", [] { std::raise(SIGILL); }, {"what: SIGILL"}},
                      CrashCase{"Abort", [] { std::abort(); }, {"what: SIGABRT"}},
                      CrashCase{"UncaughtException",
                                [] { std::thread([] { Throw(); }).join(); },
                                {"what: uncaught exception: the bottle is full", "where: not known"}}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

class EarlierCrashReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        CrashReporter::Uninstall();
        Log::SetSink(previousSink);
        Log::SetStderrEnabled(true);
    }

    std::filesystem::path Report(const std::string& name,
                                 const std::string& text = "Pourlume crash report\n") {
        const std::filesystem::path file = folder / name;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Install looks at the folder.
        std::ofstream(file) << text;
        return file;
    }

    TempDir user;
    std::filesystem::path folder = user.Path() / CrashReporter::FOLDER_NAME;
    std::vector<std::string> warnings;
    Log::Sink previousSink;
};

TEST_F(EarlierCrashReportsTest, TheNextStartLogsANewReportOnceAndMarksItLogged) {
    Report("crash-20261224-100000-41.new");
    CrashReporter::Install(folder, "1", "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("An earlier run crashed"), std::string::npos);
    // The warning gives the name the file has after it was marked, so the path in the log can
    // still be opened.
    EXPECT_NE(warnings[0].find("crash-20261224-100000-41.txt"), std::string::npos) << warnings[0];
    EXPECT_TRUE(std::filesystem::exists(folder / "crash-20261224-100000-41.txt"));

    // Uninstall followed by Install acts as a second start within one process; clearing the
    // warnings first leaves just those of that second start.
    CrashReporter::Uninstall();
    warnings.clear();
    CrashReporter::Install(folder, "1", "");
    EXPECT_TRUE(warnings.empty()) << "a logged report is not logged again";
    EXPECT_EQ(CrashReporter::ReportFile().extension(), CrashReporter::NEW_EXTENSION);
    EXPECT_FALSE(std::filesystem::exists(CrashReporter::ReportFile())) << "written only by a crash";
}

TEST_F(EarlierCrashReportsTest, WithACollectorEachUnsentReportIsSentOnce) {
    LoopbackHttpServer server;
    Report("crash-20261220-090000-7.sent", "already sent");
    Report("crash-20261223-090000-8.txt", "logged by an earlier start, collector down then");
    Report("crash-20261224-090000-9.new", "new");
    CrashReporter::Install(folder, "1", server.Url("/collect"));
    // Waits for the file marks rather than for the requests, because a report is marked sent only
    // after the collector has taken it. Three files means the one sent before plus the two sent
    // now.
    ASSERT_TRUE(WaitFor([&] { return FilesIn(folder, CrashReporter::SENT_EXTENSION).size() == 3; }));
    std::vector<std::string> sent;
    for (const std::string& body : server.PostedBodies()) {
        sent.push_back(nlohmann::json::parse(body)["crash_report"]["text"]);
    }
    // The report of the 23rd goes out before that of the 24th, and the one already marked sent is
    // missing.
    EXPECT_EQ(sent, (std::vector<std::string>{"logged by an earlier start, collector down then", "new"}));

    CrashReporter::Uninstall();
    // All three reports are now marked sent, so this start has nothing to post and the count stays
    // at two.
    CrashReporter::Install(folder, "1", server.Url("/collect"));
    CrashReporter::Uninstall();
    EXPECT_EQ(server.PostedBodies().size(), 2u);
}

TEST_F(EarlierCrashReportsTest, AReportTheCollectorCouldNotTakeWaitsForTheNextStart) {
    LoopbackHttpServer server;
    server.SetAnswer({503, ""});
    Report("crash-20261224-090000-9.new");
    CrashReporter::Install(folder, "1", server.Url("/collect"));
    // The attempt must have reached the server before Uninstall, or the test would pass without a
    // refusal having happened.
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() == 1; }));
    CrashReporter::Uninstall();
    // The refused report has been logged but not marked as sent, which keeps it among those a
    // later start will try.
    EXPECT_EQ(FilesIn(folder, CrashReporter::REPORT_EXTENSION).size(), 1u);
    EXPECT_TRUE(FilesIn(folder, CrashReporter::SENT_EXTENSION).empty());
}

TEST_F(EarlierCrashReportsTest, OnlyTheNewestReportsAreKept) {
    for (int day = 1; day <= 25; ++day) {
        // Days below ten get a leading zero so that the names sort by date when compared as text.
        Report("crash-202612" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-000000-1.sent");
    }
    CrashReporter::Install(folder, "1", "");
    // Read directly after Install, so the old reports must be gone by the time it returns.
    const auto kept = FilesIn(folder, CrashReporter::SENT_EXTENSION);
    ASSERT_EQ(kept.size(), CrashReporter::MAX_KEPT_REPORTS);
    // Of the days 1 to 25, the 6th is the oldest left: 25 - 6 + 1 = 20 files, which ties this date
    // to MAX_KEPT_REPORTS being 20.
    EXPECT_EQ(kept.front().filename(), "crash-20261206-000000-1.sent");
}

}  // namespace
