// The log's level filter and sink.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

// With the level at Warning, the sink gets the warning and the error but not the info line; level,
// stderr and sink are then reset, being static state.
TEST(Log, LevelFilterAppliesToSink) {
    std::vector<std::string> seen;
    Log::Sink previous = Log::SetSink([&](LogLevel, const std::string& text) { seen.push_back(text); });
    Log::SetStderrEnabled(false);
    Log::SetLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("kept");
    Log::Error("also kept");
    Log::SetLevel(LogLevel::Info);
    Log::SetStderrEnabled(true);
    Log::SetSink(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept", "also kept"}));
}
