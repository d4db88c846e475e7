// Only the main thread touches the outbox and the waiting lines; a worker holds nothing but a
// copy of one batch's body, the address, the time limit and the abort flag.
#include "platform/analytics/CollectorSender.h"

#include "platform/remoteconfig/RemoteConfigDownload.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/DurableFile.h"

namespace {

using Clock = std::chrono::steady_clock;
using Kind = CollectorUpload::Result::Kind;

// Statuses that say "later", not "never".
bool IsTransient(long httpStatus) {
    // A 503 keeps the batch for a retry, while a 400 makes Finish drop it, since sending the same
    // body again would bring the same refusal.
    return httpStatus == 408 || httpStatus == 429 || httpStatus >= 500;
}

// What the outbox may hold: one JSON object per line, as the event log writes them.
bool IsEventLine(const std::string& line) {
    // The brace test is needed because accept also takes arrays and bare values such as 42. accept
    // reports bad JSON by returning false, not by throwing.
    return !line.empty() && line.front() == '{' && nlohmann::json::accept(line);
}

// sizeof counts the literal's closing zero byte as well, so the 13 visible characters count as 14.
constexpr std::size_t BODY_FRAME_BYTES = sizeof("{\"events\":[]}");

}  // namespace

CollectorSender::CollectorSender(Options givenOptions) : options(std::move(givenOptions)) {
    allowed = CollectorUpload::IsAllowedAddress(options.address);
    // A refused address leaves allowed false, which turns Add and the destructor into no-ops. The
    // outbox file is neither read nor changed.
    if (!allowed) {
        Log::Error("Analytics collector: the configured address is refused (https only); nothing is sent");
        return;
    }
    LoadOutbox();
    if (!pending.empty()) {
        Log::Info("Analytics collector: " + std::to_string(pending.size()) +
                  " events from an earlier run wait");
        // Lines from an earlier run are stamped with the present time on loading, so without
        // draining they would wait for a full batch or the whole batch delay again.
        draining = true;
        MaybeStart();
    }
}

CollectorSender::~CollectorSender() {
    if (!allowed) {
        return;
    }
    // From here on only this destructor starts an upload.
    closing = true;
    // One deadline covers both the wait for the running upload and the last one started below,
    // which gets only the time that is left.
    const auto deadline = Clock::now() + options.exitGrace;
    if (flight) {
        while (!flight->done.load() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        abort->store(true);
        JoinWorker();
        // Called directly, because the Finish that the worker posted would come on a later queue
        // turn, when this object is gone. The join comes first, so the result is complete.
        Finish(flight);
        // The flag is shared with every upload; left set, it would stop the last one too. No
        // worker runs at this point.
        abort->store(false);
    }
    // A collector that has just failed is not waited for again.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!pending.empty() && left.count() > 0 && !retryAt) {
        Start(std::min(left, options.timeout));
        JoinWorker();
        Finish(flight);
    }
    // The thread of an upload that ended earlier is still to be joined.
    JoinWorker();
}

// The lines are JSON already and are joined as they are: {"a":1} and {"b":2} give
// {"events":[{"a":1},{"b":2}]}.
std::string CollectorSender::BatchBody(const std::vector<std::string>& lines) {
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            body += ',';
        }
        body += lines[i];
    }
    body += "]}";
    return body;
}

void CollectorSender::LoadOutbox() {
    std::error_code error;
    if (!std::filesystem::exists(options.outboxFile, error)) {
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(options.outboxFile, error);
    if (error || size > MAX_OUTBOX_BYTES) {
        Log::Error("Analytics outbox " + options.outboxFile.string() +
                   " dropped: " + (error ? error.message() : std::to_string(size) + " bytes is too large"));
        std::filesystem::remove(options.outboxFile, error);
        return;
    }
    std::ifstream in(options.outboxFile, std::ios::binary);
    int refused = 0;
    const auto now = Clock::now();
    for (std::string line; std::getline(in, line);) {
        if (!IsEventLine(line) || line.size() + BODY_FRAME_BYTES > CollectorUpload::MAX_BODY_BYTES) {
            ++refused;
            continue;
        }
        // Counted before the line is moved from. The extra byte is the newline.
        outboxBytes += line.size() + 1;
        pending.push_back(Line{nextSequence++, std::move(line), now});
    }
    if (refused > 0) {
        Log::Warning("Analytics outbox: " + std::to_string(refused) + " damaged lines dropped");
        // Rewrites the file without the damaged lines, so that the next run does not meet and
        // report them again.
        SaveOutbox();
    }
}

void CollectorSender::SaveOutbox() {
    std::error_code ignored;
    if (pending.empty()) {
        std::filesystem::remove(options.outboxFile, ignored);
        outboxBytes = 0;
        return;
    }
    std::string text;
    for (const Line& line : pending) {
        text += line.text;
        text += '\n';
    }
    std::filesystem::path temporary = options.outboxFile;
    temporary += ".tmp";
    std::string error;
    if (!DurableFile::WriteAtomically(options.outboxFile, temporary, text.data(), text.size(), error)) {
        Log::Warning("Analytics outbox not saved: " + error);
    }
    outboxBytes = text.size();
}

void CollectorSender::AppendToOutbox(const std::string& line) {
    std::ofstream out(options.outboxFile, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushed before the test, so that a failed write shows in the stream's state. The line still
    // joins pending after a failure and can be sent in this run.
    out.flush();
    if (!out) {
        Log::Warning("Analytics outbox: cannot write " + options.outboxFile.string());
    }
    outboxBytes += line.size() + 1;
}

void CollectorSender::TrimToCap() {
    if (outboxBytes <= MAX_OUTBOX_BYTES) {
        return;
    }
    // Down to three quarters, so that a long outage rewrites the file now and then, not on
    // every event. Lines in an upload stay: the upload's outcome decides about them.
    const std::uint64_t flying = flight ? flight->lastSequence : 0;
    std::uintmax_t bytes = outboxBytes;
    std::size_t dropped = 0;
    auto it = pending.begin();
    // With a cap of 1000 bytes, trimming would begin at 1001 and go on, oldest line first, until
    // at most 750 are left. Lines up to the flight's last sequence are stepped over.
    while (it != pending.end() && bytes > MAX_OUTBOX_BYTES / 4 * 3) {
        if (it->sequence <= flying) {
            ++it;
            continue;
        }
        bytes -= it->text.size() + 1;
        it = pending.erase(it);
        ++dropped;
    }
    Log::Warning("Analytics outbox full: the " + std::to_string(dropped) +
                 " oldest unsent events were dropped");
    SaveOutbox();
}

void CollectorSender::Add(std::string line) {
    if (!allowed) {
        return;
    }
    if (!IsEventLine(line) || line.size() + BODY_FRAME_BYTES > CollectorUpload::MAX_BODY_BYTES) {
        Log::Warning("Analytics collector: an event line was refused");
        return;
    }
    // Written to disk before anything else, so that an event still waiting when the process dies
    // is found by LoadOutbox on the next run. It also has to come before the line is moved into
    // pending.
    AppendToOutbox(line);
    pending.push_back(Line{nextSequence++, std::move(line), Clock::now()});
    TrimToCap();
    MaybeStart();
}

bool CollectorSender::IsDue(Clock::time_point now) const {
    // The retry time holds back everything, draining included. After that, one of three things is
    // enough: a backlog being drained, a full batch, or an oldest line that has waited for
    // batchDelay. Lines are added at the back, so the front one is the oldest.
    if (pending.empty() || (retryAt && now < *retryAt)) {
        return false;
    }
    return draining || pending.size() >= options.batchLines ||
           now - pending.front().added >= options.batchDelay;
}

void CollectorSender::MaybeStart() {
    if (!closing && !flight && IsDue(Clock::now())) {
        Start(options.timeout);
    }
}

void CollectorSender::Start(std::chrono::milliseconds timeout) {
    // libcurl's set-up is not thread-safe: it happens here, on the main thread, before any worker.
    RemoteConfigDownload::StartLibrary();
    // A finished thread stays joinable until it is joined, and assigning a new std::thread over a
    // joinable one ends the program.
    JoinWorker();
    std::vector<std::string> lines;
    std::size_t bytes = BODY_FRAME_BYTES;
    auto next = std::make_shared<Flight>();
    // The batch is copied from the front of pending and nothing is removed yet. Finish decides by
    // lastSequence, so lines added during the upload have higher numbers and are left alone.
    for (const Line& line : pending) {
        if (bytes + line.text.size() + 1 > CollectorUpload::MAX_BODY_BYTES) {
            break;
        }
        bytes += line.text.size() + 1;
        lines.push_back(line.text);
        next->lastSequence = line.sequence;
    }
    // What did not fit should follow as soon as this batch is through, without waiting to fill a
    // batch of its own.
    if (pending.size() > lines.size()) {
        draining = true;
    }
    flight = next;
    std::weak_ptr<int> token = alive;
    // The worker only passes this on to the queued task, which tests the token on the main thread
    // before using it. The result is written before done is set, so whoever sees done as true can
    // read the result. The task also compares flight, because the destructor may have finished
    // this upload already.
    worker = std::thread(
        [this, token, next, body = BatchBody(lines), address = options.address, timeout, abortFlag = abort] {
            next->result = CollectorUpload::Post(address, body, timeout, *abortFlag);
            next->done.store(true);
            MainThreadQueue::Post([this, token, next] {
                if (!token.expired() && flight == next) {
                    Finish(next);
                }
            });
        });
}

// Ends one upload exactly once, whether the queued task or the destructor gets here first; the
// other call finds flight changed. The pointer is taken by value because the destructor passes
// flight itself, which is cleared below while the result is still needed.
void CollectorSender::Finish(std::shared_ptr<Flight> finished) {
    if (!finished || flight != finished) {
        return;
    }
    flight = nullptr;
    if (!finished->done.load()) {
        return;  // stopped at exit before it ended: its lines stay for the next run
    }
    const CollectorUpload::Result& result = finished->result;
    const bool accepted = result.kind == Kind::ACCEPTED;
    const bool refused =
        (result.kind == Kind::HTTP_ERROR && !IsTransient(result.httpStatus)) || result.kind == Kind::TOO_LARGE;
    // Both outcomes are final for the batch. A refused one is dropped as well, since it would
    // otherwise stay at the front and hold up all later events.
    if (accepted || refused) {
        // Counted before the erase, for the log line only.
        const auto sent = std::count_if(pending.begin(), pending.end(), [&](const Line& line) {
            return line.sequence <= finished->lastSequence;
        });
        std::erase_if(pending, [&](const Line& line) { return line.sequence <= finished->lastSequence; });
        if (refused) {
            Log::Warning("Analytics collector refused a batch (" + result.error + "); its " +
                         std::to_string(sent) + " events were dropped");
        }
        // If the process dies after the collector has accepted the batch but before this save, the
        // next run loads the same lines and sends them again.
        SaveOutbox();
        retryAt.reset();
        retryDelay = std::chrono::milliseconds(0);
        if (pending.empty()) {
            draining = false;
        }
        // Goes straight on with the rest while draining. During the destructor closing is set, so
        // this starts nothing.
        MaybeStart();
        return;
    }
    // An upload stopped on purpose says nothing about the collector, so its lines stay and no
    // retry delay is set.
    if (result.kind == Kind::ABORTED) {
        return;
    }
    // The wait doubles up to the limit: with a first delay of 1 s and a longest of 5 s, the
    // failures wait 1, 2, 4, 5 and 5 s. The next accepted or refused batch sets it back to the
    // first delay.
    retryDelay = retryDelay.count() == 0 ? options.firstRetryDelay
                                         : std::min(retryDelay * 2, options.longestRetryDelay);
    retryAt = Clock::now() + retryDelay;
    Log::Warning("Analytics collector: upload failed (" + result.error + "); " +
                 std::to_string(pending.size()) + " events wait for a later try");
}

void CollectorSender::JoinWorker() {
    // Covers both a sender that never started an upload and a thread that was joined before.
    if (worker.joinable()) {
        worker.join();
    }
}
