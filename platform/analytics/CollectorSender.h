// Sends the local analytics service's event lines to the collector in batches, one upload at a
// time on a worker thread, its outcome handled on the main thread. Lines wait in an outbox file in
// the user folder until the collector has accepted them, so what one run could not send goes out
// in the next. A failed upload is retried later with a growing delay; a batch the collector
// refuses outright is dropped, since sending it again would only be refused again.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/CollectorUpload.h"

class CollectorSender {
public:
    static constexpr const char* OUTBOX_FILE_NAME = "analytics-outbox.jsonl";
    // Past this the oldest unsent lines are dropped: a collector that is down for long costs
    // some events, never the disk.
    static constexpr std::uintmax_t MAX_OUTBOX_BYTES = 512u * 1024u;

    struct Options {
        std::string address;
        std::filesystem::path outboxFile;
        std::chrono::milliseconds timeout = CollectorUpload::DEFAULT_TIMEOUT;
        // A batch goes once this many lines wait, or once the oldest has waited `batchDelay`
        // when the next line comes; what waits at exit is offered once more.
        std::size_t batchLines = 20;
        std::chrono::milliseconds batchDelay{60000};
        // How long the exit may wait for the collector, in all.
        std::chrono::milliseconds exitGrace{3000};
        // The wait after a first failure; it doubles with each further one, up to the longest.
        std::chrono::milliseconds firstRetryDelay{5000};
        std::chrono::milliseconds longestRetryDelay{600000};
    };

    // Reads the outbox; lines left by an earlier run are sent at once. Main thread, like
    // everything here.
    explicit CollectorSender(Options options);
    // Waits for a running upload and offers what is still unsent once more, both within
    // `exitGrace`; whatever the collector has not accepted by then stays in the outbox.
    ~CollectorSender();
    CollectorSender(const CollectorSender&) = delete;
    CollectorSender& operator=(const CollectorSender&) = delete;

    // One event line (a JSON object, no newline).
    void Add(std::string line);

    std::size_t PendingCount() const { return pending.size(); }
    bool Uploading() const { return flight != nullptr; }

    // The body of one upload: {"events": [lines...]}.
    static std::string BatchBody(const std::vector<std::string>& lines);

private:
    struct Line {
        std::uint64_t sequence;
        std::string text;
        std::chrono::steady_clock::time_point added;
    };
    // One upload: the worker fills `result` and then raises `done`.
    struct Flight {
        std::uint64_t lastSequence = 0;
        CollectorUpload::Result result;
        std::atomic<bool> done{false};
    };

    void LoadOutbox();
    void SaveOutbox();
    void AppendToOutbox(const std::string& line);
    void TrimToCap();
    bool IsDue(std::chrono::steady_clock::time_point now) const;
    void MaybeStart();
    void Start(std::chrono::milliseconds timeout);
    void Finish(std::shared_ptr<Flight> finished);
    void JoinWorker();

    Options options;
    bool allowed = false;
    std::deque<Line> pending;
    std::uintmax_t outboxBytes = 0;
    std::uint64_t nextSequence = 1;
    // Set when lines wait that should go without waiting for the batch to fill: left by an
    // earlier run, or behind a full batch. Cleared when nothing waits.
    bool draining = false;
    bool closing = false;
    std::optional<std::chrono::steady_clock::time_point> retryAt;
    std::chrono::milliseconds retryDelay{0};

    std::shared_ptr<Flight> flight;
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
    // Posted outcomes hold this weakly: once the sender is gone they do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
