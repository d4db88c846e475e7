// Logging with levels: every line goes to stderr and, once a file is opened, to the log file
// in the user folder. Safe to call from any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped everywhere (default Info).
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    // Stderr can be quietened (tests) without losing the file or the sink.
    static void SetStderrEnabled(bool enabled);
    // Appends to the file; returns false (and keeps logging to stderr) when it cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    // An extra receiver of every line, used by tests to assert on what was logged.
    // Returns the previous sink so that a scope can restore it.
    static Sink SetSink(Sink sink);

    static const char* LevelName(LogLevel level);
};
