// Crash reports: a fatal signal or an uncaught failure writes a short report (what happened,
// where, the last log lines, the build) into the crashes folder of the user folder. The handler
// uses only what is safe inside a signal handler: everything it needs is made at installation
// (the file's name, the report's head, a ring of the last log lines in fixed memory), and it
// writes with open(2) and write(2) alone. The next start logs each new report and, when the
// deployment names a collector, sends it there once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class CrashReporter {
public:
    static constexpr const char* FOLDER_NAME = "crashes";
    // A report in the making ends in NEW_EXTENSION; a start that has logged it renames it to
    // REPORT_EXTENSION, and one that has sent it to SENT_EXTENSION.
    static constexpr const char* NEW_EXTENSION = ".new";
    static constexpr const char* REPORT_EXTENSION = ".txt";
    static constexpr const char* SENT_EXTENSION = ".sent";
    // The oldest reports beyond this many are removed.
    static constexpr std::size_t MAX_KEPT_REPORTS = 20;
    static constexpr std::size_t KEPT_LOG_LINES = 20;
    static constexpr std::size_t LOG_LINE_BYTES = 256;

    // Once per process, early, after the log file is open: handles the reports of earlier runs
    // (see above; `collectorAddress` may be empty), then installs the handlers, writing into
    // `folder`. `build` names the build in each report.
    static void Install(const std::filesystem::path& folder, const std::string& build,
                        const std::string& collectorAddress);
    // Removes the handlers and stops sending; a test's way back to a process without them.
    static void Uninstall();

    // The file this process's report goes to; empty before Install.
    static std::filesystem::path ReportFile();
};
