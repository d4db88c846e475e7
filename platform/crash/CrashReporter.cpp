// What runs inside the handler touches only the fixed memory below, atomics that are lock-free,
// and open, write, close, time, sigaction and raise. The handler then restores what handled the
// signal before (the default, or a debugger's or sanitizer's handler) and raises the signal again,
// so the process still ends as it would have.
#include "platform/crash/CrashReporter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/analytics/CollectorUpload.h"

namespace {

// Writes a report when the process fails and deals with the reports earlier runs left behind.
// Install takes those first, then fills the static buffers, and only then hooks the log sink, the
// signals and std::terminate, so the handlers find their data ready. KeepLogLine fills the ring
// while the game runs; OnFatalSignal and OnTerminate both end in WriteReport, which copies the
// ring into the file. Uninstall takes the hooks out again and joins the upload worker.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr std::size_t SIGNAL_COUNT = sizeof(FATAL_SIGNALS) / sizeof(FATAL_SIGNALS[0]);

// ---- Made at installation, read by the handler

char reportPath[4096];
// Formatted ahead, because building strings and local times is not allowed inside a signal
// handler.
char reportHead[1024];
std::time_t startTime = 0;
std::uintptr_t imageBase = 0;
// Parallel to FATAL_SIGNALS: entry i is what handled signal i before, and RestoreAndRaise and
// Uninstall rely on that order.
struct sigaction previousActions[SIGNAL_COUNT];
// Put back by Uninstall; OnTerminate does not call it but aborts.
std::terminate_handler previousTerminate = nullptr;
bool installed = false;
// Room for the handler when the crash is a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// The last log lines, each NUL-terminated; `logLines` counts every line ever kept, so the newest
// is at (logLines - 1) % KEPT_LOG_LINES. Written under the log's own lock.
char logRing[CrashReporter::KEPT_LOG_LINES][CrashReporter::LOG_LINE_BYTES];
std::atomic<std::size_t> logLines{0};
Log::Sink previousSink;

// Only the first failure of a process writes: an uncaught failure ends in abort(), whose signal
// must not write a second report.
std::atomic<bool> reportStarted{false};

static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

// ---- Writing, safe inside a signal handler

class Out {
public:
    // Borrows the descriptor; WriteReport opens and closes it.
    explicit Out(int fd) : fd(fd) {}
    void Text(const char* text) { Bytes(text, Length(text)); }
    // write may take only part of the data: if 60 of 100 bytes go out, the loop continues with the
    // other 40. An interrupted call is repeated; any other failure ends the output quietly, since
    // a handler has nowhere to report it.
    void Bytes(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    // Fills the buffer from its end, lowest digit first: 0x1f stores 'f', '1', 'x', '0' backwards
    // and prints 0x1f. The loop runs at least once, so zero prints as 0x0. The buffer holds two
    // digits per byte plus the prefix.
    void Hex(std::uintptr_t value) {
        char digits[2 + 2 * sizeof value];
        std::size_t at = sizeof digits;
        do {
            digits[--at] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        digits[--at] = 'x';
        digits[--at] = '0';
        Bytes(digits + at, sizeof digits - at);
    }
    void Decimal(long long value) {
        char digits[24];
        std::size_t at = sizeof digits;
        const bool negative = value < 0;
        // Negated as unsigned, because the smallest long long has no positive counterpart and
        // negating it signed would overflow. For -5 the subtraction wraps around to 5.
        unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : value;
        do {
            digits[--at] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) {
            digits[--at] = '-';
        }
        Bytes(digits + at, sizeof digits - at);
    }

private:
    static std::size_t Length(const char* text) {
        std::size_t length = 0;
        while (text[length] != '\0') {
            ++length;
        }
        return length;
    }
    int fd;
};

// Returns literals, so the handler allocates nothing. A signal added to FATAL_SIGNALS without a
// case here is reported by the general text at the end.
const char* SignalText(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bad memory access)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        case SIGSYS:
            return "SIGSYS (bad system call)";
    }
    return "a fatal signal";
}

// Reads the program counter saved at the moment of the signal. Zero means it is not known, which
// OnFatalSignal prints as such; processors other than the two below get that answer.
std::uintptr_t InstructionOf(void* context) {
    if (context == nullptr) {
        return 0;
    }
    [[maybe_unused]] const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
#else
    return 0;
#endif
}

// `where` is written by the caller between the head and the log lines.
template <class Where>
void WriteReport(const char* what, Where where) {
    // The file first comes into being here, so a run that does not crash leaves none. Mode 0600
    // keeps the report readable to its owner alone.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    Out out(fd);
    out.Text(reportHead);
    out.Text("what: ");
    out.Text(what);
    out.Text("\nwhere: ");
    where(out);
    out.Text("\ncrashed after: ");
    out.Decimal(static_cast<long long>(std::time(nullptr) - startTime));
    out.Text(" s\nlast log lines:\n");
    // Pairs with the release store in KeepLogLine, so the text of every counted line is visible
    // here. With 25 lines counted and 20 kept, the loop runs from 5 to 24 and reads slots 5 to 19,
    // then 0 to 4: oldest first.
    const std::size_t count = logLines.load(std::memory_order_acquire);
    const std::size_t first =
        count > CrashReporter::KEPT_LOG_LINES ? count - CrashReporter::KEPT_LOG_LINES : 0;
    for (std::size_t i = first; i < count; ++i) {
        const char* line = logRing[i % CrashReporter::KEPT_LOG_LINES];
        std::size_t length = 0;
        // Bounded by the slot as well as by the terminator, since another thread may be
        // overwriting this very slot.
        while (length < CrashReporter::LOG_LINE_BYTES && line[length] != '\0') {
            ++length;
        }
        out.Text("  ");
        out.Bytes(line, length);
        out.Text("\n");
    }
    ::close(fd);
}

void RestoreAndRaise(int signal) {
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        if (FATAL_SIGNALS[i] == signal) {
            struct sigaction action = previousActions[i];
            // An ignored signal would let the process carry on after the raise below; the default
            // action ends it.
            if (action.sa_handler == SIG_IGN) {
                action.sa_handler = SIG_DFL;
            }
            ::sigaction(signal, &action, nullptr);
        }
    }
    // Blocked while this handler runs; it arrives, with the restored handling, as the handler
    // returns (a fault at an instruction would also simply happen again).
    ::raise(signal);
}

extern "C" void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    // exchange returns the old value, so one caller alone gets false and writes. Later ones, such
    // as the SIGABRT that follows OnTerminate, go straight to the restoring step.
    if (!reportStarted.exchange(true)) {
        const std::uintptr_t instruction = InstructionOf(context);
        // si_addr is printed as a fault address for these two signals alone.
        const bool fault = signal == SIGSEGV || signal == SIGBUS;
        const std::uintptr_t address = info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
        const bool sent = info != nullptr && info->si_code <= 0;  // by kill(2) or raise(3), not by a fault
        WriteReport(SignalText(signal), [&](Out& out) {
            if (instruction == 0) {
                out.Text("not known");
            } else {
                out.Text("instruction ");
                out.Hex(instruction);
                // The offset stays the same wherever the system loads the program, so it can be
                // looked up in the binary: base 0x400000 and instruction 0x401234 give image +
                // 0x1234.
                if (imageBase != 0 && instruction >= imageBase) {
                    out.Text(" (image + ");
                    out.Hex(instruction - imageBase);
                    out.Text(")");
                }
            }
            if (sent) {
                out.Text(", signal sent by process ");
                out.Decimal(info->si_pid);
            } else if (fault) {
                out.Text(", fault address ");
                out.Hex(address);
            }
        });
    }
    RestoreAndRaise(signal);
    // The code that was interrupted must not see an errno changed by the writing above, should the
    // restored handler let it continue.
    errno = savedErrno;
}

// Runs as ordinary code, not inside a signal handler, so it may use strings and rethrow. The abort
// at the end raises SIGABRT, which enters OnFatalSignal; that finds the report already started and
// just passes the signal on.
[[noreturn]] void OnTerminate() {
    if (!reportStarted.exchange(true)) {
        std::string what = "an uncaught failure";
        // Empty when terminate was called with no exception in flight, for example by destroying a
        // thread that is still joinable; the general text then stays.
        if (const std::exception_ptr failure = std::current_exception()) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& caught) {
                what = std::string("uncaught exception: ") + caught.what();
            } catch (...) {
                what = "uncaught exception of an unknown type";
            }
        }
        WriteReport(what.c_str(), [](Out& out) { out.Text("not known (no signal)"); });
    }
    std::abort();
}

// Called by the log under its own lock, so lines never race each other.
void KeepLogLine(LogLevel level, const std::string& text) {
    // Relaxed is enough for reading, because the log's lock already keeps writers apart.
    const std::size_t count = logLines.load(std::memory_order_relaxed);
    char* line = logRing[count % CrashReporter::KEPT_LOG_LINES];
    std::size_t at = 0;
    for (const char* part : {"[", Log::LevelName(level), "] "}) {
        // The + 1 reserves the last byte for the terminator, so a slot of 256 bytes holds at most
        // 255 characters, level prefix included; longer lines are cut.
        for (; *part != '\0' && at + 1 < CrashReporter::LOG_LINE_BYTES; ++part) {
            line[at++] = *part;
        }
    }
    for (std::size_t i = 0; i < text.size() && at + 1 < CrashReporter::LOG_LINE_BYTES; ++i) {
        const char c = text[i];
        // Line breaks become spaces so that each kept entry stays a single line in the report.
        line[at++] = c == '\n' || c == '\r' ? ' ' : c;
    }
    line[at] = '\0';
    // Counted last: a crash in the middle of this function does not list the unfinished line as
    // the newest.
    logLines.store(count + 1, std::memory_order_release);
}

// ---- Reports of earlier runs

std::string LocalStamp(std::time_t time, const char* format) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Works on its own copy and swaps only the last extension: crash-x.new becomes crash-x.txt.
std::filesystem::path WithExtension(std::filesystem::path file, const char* extension) {
    file.replace_extension(extension);
    return file;
}

// Searching backwards from position 0 can match only at the start. The extension is not looked at,
// so sent reports pass too and count towards the limit on kept ones.
bool IsReportName(const std::filesystem::path& file) {
    return file.filename().string().rfind("crash-", 0) == 0;
}

// Sends the logged, unsent reports one after another on a worker; each one the collector takes
// (or refuses outright, which sending again would not change) is renamed to the sent extension.
// Files are all it touches; what it has to say goes to the log.
class ReportSender {
public:
    ReportSender(std::string address, std::vector<std::filesystem::path> reports)
        : worker([this, address = std::move(address), reports = std::move(reports)] {
              Send(address, reports);
          }) {}
    // The worker uses this object's flag, so it must have ended before the members go. The flag
    // stops it between reports and is also handed to each upload.
    ~ReportSender() {
        abort.store(true);
        worker.join();
    }
    ReportSender(const ReportSender&) = delete;
    ReportSender& operator=(const ReportSender&) = delete;

private:
    static constexpr std::size_t MAX_REPORT_BYTES = 32u * 1024u;

    void Send(const std::string& address, const std::vector<std::filesystem::path>& reports) {
        for (const std::filesystem::path& report : reports) {
            if (abort.load()) {
                return;
            }
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(report, error);
            // A report that can't be measured or exceeds 32 KiB is passed over and keeps its name.
            if (error || size > MAX_REPORT_BYTES) {
                continue;
            }
            std::ifstream in(report, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const nlohmann::json body = {
                {"crash_report", {{"file", report.filename().string()}, {"text", text.str()}}}};
            // Log text may hold invalid UTF-8, for instance where KeepLogLine cut a line inside a
            // character. By default dump would throw on it, and an exception leaving the worker
            // would end the process; replace substitutes the bad bytes.
            const CollectorUpload::Result result = CollectorUpload::Post(
                address, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                CollectorUpload::DEFAULT_TIMEOUT, abort);
            using Kind = CollectorUpload::Result::Kind;
            // Client errors are final, except 408 (timeout) and 429 (too many requests), which can
            // pass with time. So 400 marks the report as dealt with, while 429 or 503 leaves it
            // for the next start.
            const bool refused = result.kind == Kind::HTTP_ERROR && result.httpStatus >= 400 &&
                                 result.httpStatus < 500 && result.httpStatus != 408 &&
                                 result.httpStatus != 429;
            if (result.kind == Kind::ACCEPTED || refused) {
                std::filesystem::rename(report, WithExtension(report, CrashReporter::SENT_EXTENSION), error);
                Log::Info("Crash report " + report.filename().string() +
                          (refused ? " refused by the collector (" + result.error + ")" : " sent"));
            } else {
                Log::Warning("Crash report " + report.filename().string() + " not sent (" + result.error +
                             "); the next start tries again");
            }
        }
    }

    // Declared before the worker: members are initialized in this order, and the thread may read
    // the flag as soon as it starts.
    std::atomic<bool> abort{false};
    std::thread worker;
};

// Keeps the sender alive after Install returns. Resetting it, or the end of the process, runs its
// destructor and so waits for the worker.
std::unique_ptr<ReportSender>& Sender() {
    static std::unique_ptr<ReportSender> sender;
    return sender;
}

// Logs the new reports and marks them logged, removes the oldest beyond the limit, and returns
// the ones not yet sent, oldest first.
std::vector<std::filesystem::path> TakeEarlierReports(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    // With an error code given, a folder that can't be read yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && IsReportName(entry.path())) {
            reports.push_back(entry.path());
        }
    }
    // Install puts the start time into the name from year down to second, so sorting by name is
    // sorting by age.
    std::sort(reports.begin(), reports.end());
    for (std::filesystem::path& report : reports) {
        if (report.extension() == CrashReporter::NEW_EXTENSION) {
            const std::filesystem::path logged = WithExtension(report, CrashReporter::REPORT_EXTENSION);
            // If renaming fails, the report keeps the new extension, is left out of the returned
            // list, and is logged again by the next start.
            std::filesystem::rename(report, logged, error);
            Log::Warning("An earlier run crashed; its report is " + (error ? report : logged).string());
            if (!error) {
                report = logged;
            }
        }
    }
    // Counts sent and unsent reports alike: of 23, the oldest three go, even if they were never
    // sent.
    while (reports.size() > CrashReporter::MAX_KEPT_REPORTS) {
        std::filesystem::remove(reports.front(), error);
        reports.erase(reports.begin());
    }
    std::erase_if(reports, [](const std::filesystem::path& report) {
        return report.extension() != CrashReporter::REPORT_EXTENSION;
    });
    return reports;
}

}  // namespace

void CrashReporter::Install(const std::filesystem::path& folder, const std::string& build,
                            const std::string& collectorAddress) {
    // A second installation would record OnFatalSignal as its own predecessor, and RestoreAndRaise
    // would then lead back to it instead of ending the process.
    if (installed) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::filesystem::path> unsent = TakeEarlierReports(folder);
    if (!collectorAddress.empty() && !unsent.empty()) {
        if (CollectorUpload::IsAllowedAddress(collectorAddress)) {
            Sender() = std::make_unique<ReportSender>(collectorAddress, std::move(unsent));
        } else {
            Log::Error("Crash reports: the collector address is refused (https only); nothing is sent");
        }
    }

    startTime = std::time(nullptr);
    // The process number keeps two processes started in the same second from sharing a file.
    const std::string file = (folder / ("crash-" + LocalStamp(startTime, "%Y%m%d-%H%M%S") + "-" +
                                        std::to_string(::getpid()) + NEW_EXTENSION))
                                 .string();
    const std::string head = "Pourlume crash report\nbuild: " + build +
                             "\nprocess: " + std::to_string(::getpid()) + ", started " +
                             LocalStamp(startTime, "%Y-%m-%d %H:%M:%S") + "\n";
    // The sizes leave out the terminator, hence >=: a path of 4095 bytes fits, one of 4096 does
    // not. Returning here leaves `installed` false, but a sender started above keeps running.
    if (file.size() >= sizeof reportPath || head.size() >= sizeof reportHead) {
        Log::Warning("Crash reports are off: the user folder's path is too long");
        return;
    }
    std::memcpy(reportPath, file.c_str(), file.size() + 1);
    std::memcpy(reportHead, head.c_str(), head.size() + 1);
    Dl_info self{};
    // Any address inside this program finds its load base. If the lookup fails, reports give the
    // instruction without an offset.
    if (::dladdr(reinterpret_cast<void*>(&OnFatalSignal), &self) != 0) {
        imageBase = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
    }
    // Both start afresh, so that installing again after Uninstall neither lists old lines nor
    // suppresses the report.
    logLines.store(0);
    reportStarted.store(false);
    // The ring takes the line before the earlier sink runs, so the line is there even if that sink
    // crashes.
    previousSink = Log::SetSink([](LogLevel level, const std::string& text) {
        KeepLogLine(level, text);
        if (previousSink) {
            previousSink(level, text);
        }
    });

    // After an overflow the normal stack has no room for a handler; SA_ONSTACK below moves it to
    // this one. The setting belongs to the thread that calls Install.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocks no additional signals. The one being handled is blocked by the system anyway, which
    // RestoreAndRaise counts on.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        ::sigaction(FATAL_SIGNALS[i], &action, &previousActions[i]);
    }
    previousTerminate = std::set_terminate(&OnTerminate);
    installed = true;
}

void CrashReporter::Uninstall() {
    // Comes before the check, because sending may have started even though Install gave up on a
    // long path.
    Sender().reset();
    if (!installed) {
        return;
    }
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        ::sigaction(FATAL_SIGNALS[i], &previousActions[i], nullptr);
    }
    std::set_terminate(previousTerminate);
    Log::SetSink(std::move(previousSink));
    reportPath[0] = '\0';
    installed = false;
}

std::filesystem::path CrashReporter::ReportFile() {
    // Empty again after Uninstall.
    return installed ? std::filesystem::path(reportPath) : std::filesystem::path();
}
