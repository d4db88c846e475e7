// Logging to stderr and an optional file, serialised by one mutex so that lines from worker
// threads never interleave.
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace {

// One mutex guards every field, including the sink while it runs.
struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool stderrEnabled = true;
    std::ofstream file;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

// Reads the system clock directly, so moving LocalClock does not shift log times. The struct tm
// counts years from 1900 and months from 0, hence the additions.
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Levels compare by their numeric value: at the default Info (1), Debug (0) is dropped before
    // any text is built.
    if (level < state.level) {
        return;
    }
    const std::string text(message);
    const std::string line = Timestamp() + " [" + LevelName(level) + "] " + text + "\n";
    if (state.stderrEnabled) {
        std::cerr << line;
    }
    if (state.file.is_open()) {
        state.file << line;
        // Flushed per line so that the latest lines have left the stream's buffer if the process
        // dies.
        state.file.flush();
    }
    if (state.sink) {
        // Called under the mutex, so a sink must not log or change log settings: the mutex is not
        // recursive and the thread would block on itself.
        state.sink(level, text);
    }
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::GetLevel() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

bool Log::OpenFile(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    // Opening a stream that is already open fails, so the previous file is closed first. If the
    // new path then fails, no file is left open.
    State().file.close();
    State().file.open(path, std::ios::app);
    return State().file.is_open();
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

// Since sinks run under the same mutex, no other thread is still inside the previous sink once
// this returns.
Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}
