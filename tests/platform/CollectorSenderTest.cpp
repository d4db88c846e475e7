// The collector: batches and their body, what stays in the outbox across runs and what is
// dropped, the last try at exit, and the limits every upload keeps to.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/analytics/CollectorSender.h"
#include "platform/analytics/CollectorUpload.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Kind = CollectorUpload::Result::Kind;

// Runs the main-thread queue until `done` holds; generous, since loopback answers in milliseconds.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // A steady clock, so a change of the system time can neither cut the wait short nor stretch
    // it. `done` is tested before the deadline: a condition that already holds returns true
    // without running the queue.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MainThreadQueue::RunPending();
        // Gives the upload time to proceed; its result becomes visible only when this thread runs
        // the queue again.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// dump() without an indent writes no line breaks, as the outbox needs with its one event per line.
// EventLine(3) gives {"n":3,"name":"level_started"}.
std::string EventLine(int n) {
    return nlohmann::json{{"name", "level_started"}, {"n", n}}.dump();
}

// The `n` of every event the collector received, in order of arrival.
std::vector<int> Received(LoopbackHttpServer& server) {
    std::vector<int> numbers;
    for (const std::string& body : server.PostedBodies()) {
        // With exceptions off, a broken body parses to a discarded value that is no object. It is
        // reported as a failure and skipped, so the other bodies are still read.
        const auto parsed = nlohmann::json::parse(body, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("events")) {
            ADD_FAILURE() << "not a batch: " << body;
            continue;
        }
        for (const auto& event : parsed["events"]) {
            numbers.push_back(event["n"].get<int>());
        }
    }
    return numbers;
}

// Half open: Range(1, 6) gives 1 to 5, and `from` equal to `to` gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n < to; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

class CollectorSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        previousSink = Log::SetSink([this](LogLevel level, const std::string& line) {
            // Only warnings and errors are kept, so Warned() can't be satisfied by an
            // informational line.
            if (level >= LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
        MainThreadQueue::Clear();
    }
    void TearDown() override {
        MainThreadQueue::Clear();
        Log::SetSink(previousSink);
        Log::SetStderrEnabled(true);
    }

    CollectorSender::Options Options(std::size_t batchLines = 3) {
        CollectorSender::Options options;
        options.address = server.Url("/collect");
        options.outboxFile = outbox;
        // Shorter than PumpUntil's 10 s, so an upload that times out still ends within one wait.
        options.timeout = 5s;
        options.batchLines = batchLines;
        // No pause before a retry, so tests with a failing collector don't have to sit out a
        // delay.
        options.firstRetryDelay = 0ms;
        return options;
    }

    // A missing file reads as no lines, just like an empty one; tests that need the difference ask
    // whether the file exists.
    std::vector<std::string> OutboxLines() const {
        std::vector<std::string> lines;
        std::ifstream in(outbox);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    bool Warned(const std::string& part) const {
        for (const std::string& line : warnings) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempDir user;
    // Built from `user`, which must therefore stay declared above it.
    std::filesystem::path outbox = user.Path() / CollectorSender::OUTBOX_FILE_NAME;
    LoopbackHttpServer server;
    std::vector<std::string> warnings;
    Log::Sink previousSink;
};

TEST_F(CollectorSenderTest, AFullBatchGoesAtOnceAsOneBodyAndLeavesTheOutboxOnceAccepted) {
    CollectorSender sender(Options(3));
    sender.Add(EventLine(1));
    sender.Add(EventLine(2));
    EXPECT_EQ(server.RequestCount(), 0) << "a batch waits until it is full";
    EXPECT_EQ(OutboxLines().size(), 2u) << "waiting lines are on disk";
    sender.Add(EventLine(3));
    // The answer is taken in through the main-thread queue, so the checks on the outbox below need
    // this wait.
    ASSERT_TRUE(PumpUntil([&] { return !sender.Uploading(); }));
    EXPECT_EQ(server.LastPath(), "/collect");
    ASSERT_EQ(server.PostedBodies().size(), 1u);
    EXPECT_EQ(Received(server), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sender.PendingCount(), 0u);
    // Once its last line is accepted the file is removed, not left behind empty.
    EXPECT_FALSE(std::filesystem::exists(outbox));
}

TEST_F(CollectorSenderTest, WhatTheCollectorCouldNotTakeIsSentByTheNextRunBeforeAnythingNew) {
    // 503 stands for a passing failure: the lines stay and are tried again, unlike with the
    // statuses that count as a refusal.
    server.SetAnswer({503, ""});
    {
        // The inner block ends the first run. Both senders use the same outbox file, so the first
        // must be gone before the second reads it.
        CollectorSender sender(Options(2));
        for (int n = 1; n <= 4; ++n) {
            sender.Add(EventLine(n));
            ASSERT_TRUE(PumpUntil([&] { return !sender.Uploading(); }));
        }
        EXPECT_EQ(sender.PendingCount(), 4u);
        EXPECT_TRUE(Warned("upload failed"));
    }
    EXPECT_EQ(OutboxLines().size(), 4u) << "a failing collector costs no event";

    server.SetAnswer({200, ""});
    const int before = static_cast<int>(server.PostedBodies().size());
    // Four lines are far below this batch size of 20 and nothing is added, yet they go out: what
    // an earlier run left behind doesn't wait for a full batch.
    CollectorSender next(Options(20));
    ASSERT_TRUE(PumpUntil([&] { return next.PendingCount() == 0; }));
    const std::vector<int> received = Received(server);
    ASSERT_GE(received.size(), 4u);
    // The server also lists the bodies it answered with 503, so the same events appear earlier in
    // `received`. Only the last four numbers show what the second run sent.
    EXPECT_EQ(std::vector<int>(received.end() - 4, received.end()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_GT(static_cast<int>(server.PostedBodies().size()), before);
    EXPECT_FALSE(std::filesystem::exists(outbox));
}

TEST_F(CollectorSenderTest, ABatchTheCollectorRefusesIsDroppedInsteadOfSentForever) {
    for (const int status : {400, 413, 302}) {
        SCOPED_TRACE(status);
        server.SetAnswer({status, ""});
        warnings.clear();
        // A batch of one line, so each Add starts an upload at once.
        CollectorSender sender(Options(1));
        sender.Add(EventLine(status));
        ASSERT_TRUE(PumpUntil([&] { return !sender.Uploading(); }));
        EXPECT_EQ(sender.PendingCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(outbox));
        EXPECT_TRUE(Warned("refused a batch"));
    }
}

TEST_F(CollectorSenderTest, LinesBelowAFullBatchAreOfferedOnceMoreAtExit) {
    {
        CollectorSender sender(Options(20));
        for (int n = 1; n <= 5; ++n) {
            sender.Add(EventLine(n));
        }
        EXPECT_EQ(server.RequestCount(), 0);
    }
    // The queue is not run after the block, so the destructor itself has sent the five lines,
    // waited for the answer and removed the file.
    EXPECT_EQ(Received(server), Range(1, 6));
    EXPECT_FALSE(std::filesystem::exists(outbox));
}

TEST_F(CollectorSenderTest, AnExitThatCannotReachTheCollectorKeepsTheLinesForTheNextRun) {
    // The status would be a success, but it comes after 10 s and the sender waits only 100 ms at
    // exit. An upload without an answer in time counts as not delivered.
    server.SetAnswer({200, "", 10s});
    {
        CollectorSender::Options options = Options(20);
        options.exitGrace = 100ms;
        CollectorSender sender(options);
        sender.Add(EventLine(1));
        sender.Add(EventLine(2));
    }
    EXPECT_EQ(OutboxLines().size(), 2u);
}

TEST_F(CollectorSenderTest, ABodyNeverPassesTheUploadLimitSoALongOutboxGoesInSeveralBatches) {
    const std::string padding(2000, 'p');
    {
        // 100 lines never fill a batch of 1000, so the count alone starts no upload. With no grace
        // at exit and a failing collector, the whole outbox is left for the next sender.
        CollectorSender::Options options = Options(1000);
        options.exitGrace = 0ms;
        server.SetAnswer({503, ""});
        CollectorSender sender(options);
        for (int n = 0; n < 100; ++n) {
            sender.Add(nlohmann::json{{"n", n}, {"padding", padding}}.dump());
        }
    }
    server.SetAnswer({200, ""});
    // Taken after the first sender is gone, so any body it managed to post is not counted.
    const std::size_t before = server.PostedBodies().size();
    CollectorSender next(Options(1000));
    ASSERT_TRUE(PumpUntil([&] { return next.PendingCount() == 0; }));
    const std::vector<std::string> bodies = server.PostedBodies();
    // Each line is about 2,020 bytes, so 100 of them make some 202,000. An upload limit above half
    // of that would let two bodies do, and this number would have to change with it.
    EXPECT_GE(bodies.size() - before, 3u) << "about 200 KB of events";
    for (std::size_t i = before; i < bodies.size(); ++i) {
        EXPECT_LE(bodies[i].size(), CollectorUpload::MAX_BODY_BYTES);
    }
}

TEST_F(CollectorSenderTest, AFullOutboxDropsItsOldestLinesAndStaysWithinItsCap) {
    server.SetAnswer({503, ""});
    CollectorSender::Options options = Options(1000000);
    options.exitGrace = 0ms;
    CollectorSender sender(options);
    const std::string padding(1000, 'p');
    // Each line is longer than 1000 bytes, so this many pass the cap by more than a hundred lines'
    // worth, whatever the cap is set to.
    const int count = static_cast<int>(CollectorSender::MAX_OUTBOX_BYTES / 1000) + 100;
    for (int n = 0; n < count; ++n) {
        sender.Add(nlohmann::json{{"n", n}, {"padding", padding}}.dump());
    }
    EXPECT_LE(std::filesystem::file_size(outbox), CollectorSender::MAX_OUTBOX_BYTES);
    EXPECT_TRUE(Warned("outbox full"));
    const std::vector<std::string> lines = OutboxLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.back())["n"], count - 1) << "the newest lines are kept";
    EXPECT_GT(nlohmann::json::parse(lines.front())["n"].get<int>(), 0) << "the oldest went";
}

TEST_F(CollectorSenderTest, DamagedOutboxLinesAreDroppedWhenReadAndTheRestIsSent) {
    // Written before the sender exists, because what an earlier run left is read when a sender
    // starts. Two good lines enclose two damaged ones, so reading must go on after a bad line.
    user.Write(CollectorSender::OUTBOX_FILE_NAME,
               EventLine(1) + "\n{broken\nnot json\n" + EventLine(2) + "\n");
    CollectorSender sender(Options(20));
    ASSERT_TRUE(PumpUntil([&] { return sender.PendingCount() == 0; }));
    EXPECT_EQ(Received(server), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Warned("damaged"));
}

TEST_F(CollectorSenderTest, AnAddressThatIsNotHttpsIsRefusedAndNothingIsKept) {
    for (const char* address :
         {"http://collector.example/collect", "ftp://127.0.0.1/collect", "", "https://"}) {
        SCOPED_TRACE(address);
        CollectorSender::Options options = Options(1);
        options.address = address;
        CollectorSender sender(options);
        // With a batch size of one this line would go out at once. With a refused address it is
        // neither counted as pending nor written to disk.
        sender.Add(EventLine(1));
        EXPECT_EQ(sender.PendingCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(outbox));
    }
}

TEST_F(CollectorSenderTest, UploadsKeepToTheRemoteConfigurationsLimits) {
    std::atomic<bool> abort{false};
    EXPECT_TRUE(CollectorUpload::IsAllowedAddress("https://collector.example/collect"));
    EXPECT_TRUE(CollectorUpload::IsAllowedAddress("http://127.0.0.1:8080/collect"));
    EXPECT_TRUE(CollectorUpload::IsAllowedAddress("http://localhost/collect"));
    // Plain http is allowed for the machine itself, not for other hosts, even on a private
    // network.
    EXPECT_FALSE(CollectorUpload::IsAllowedAddress("http://10.0.0.1/collect"));
    EXPECT_FALSE(CollectorUpload::IsAllowedAddress("https://collector.example/a b"));

    const std::string tooLarge(CollectorUpload::MAX_BODY_BYTES + 1, 'x');
    // One byte over the limit, so the check has to refuse at exactly this size. The request count
    // below must be read before the later uploads reach the server.
    EXPECT_EQ(CollectorUpload::Post(server.Url("/c"), tooLarge, 5s, abort).kind, Kind::TOO_LARGE);
    EXPECT_EQ(server.RequestCount(), 0) << "an oversized body is never sent";

    // A redirect is an answer, not a place to go.
    server.SetAnswer({302, ""});
    const auto redirected = CollectorUpload::Post(server.Url("/c"), "{}", 5s, abort);
    EXPECT_EQ(redirected.kind, Kind::HTTP_ERROR);
    EXPECT_EQ(redirected.httpStatus, 302);

    server.SetAnswer({200, std::string(CollectorUpload::MAX_ANSWER_BYTES * 4, 'a')});
    EXPECT_EQ(CollectorUpload::Post(server.Url("/c"), "{}", 5s, abort).kind, Kind::ACCEPTED)
        << "a long answer is cut off, the upload still counts";

    server.SetAnswer({200, "", 10s});
    // The server answers after 10 s and the limit here is 200 ms, so no status arrives: that is a
    // transport error, not an HTTP error.
    EXPECT_EQ(CollectorUpload::Post(server.Url("/c"), "{}", 200ms, abort).kind, Kind::TRANSPORT_ERROR);
}

}  // namespace
