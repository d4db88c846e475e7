// The local remote-configuration service against a loopback server: fetch outcomes, refusals of
// bad answers and addresses, kind checks, the values kept between runs, and shutdown mid-fetch.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/remoteconfig/LocalRemoteConfigService.h"
#include "platform/remoteconfig/RemoteConfigActiveFile.h"
#include "platform/remoteconfig/RemoteConfigDownload.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Status = IRemoteConfigService::LastFetchStatus;
using Reason = IRemoteConfigService::FetchFailureReason;
using TaskStatus = RemoteConfigTask::Status;

// Runs the main-thread queue until `done` holds; generous, since loopback answers in milliseconds.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // The steady clock keeps the limit unaffected by wall-clock changes. The condition is tested
    // before the deadline on each round, so one that already holds returns true without running
    // the queue at all.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Completions are delivered through this queue, so the test thread has to play the main
        // thread here. Sleeping alone would never make a waiting condition true.
        MainThreadQueue::RunPending();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// One default of each kind: boolean, double, integer and string. The tests read these values when
// nothing else is active, and the kind checks measure fetched and kept values against them.
const IRemoteConfigService::ValueDict DEFAULTS = {
    {"IsValid", true},
    {"LoadingMaxDuration", 5.0},
    {"skip_price", 200},
    {"RV_android_1", "0123456789abcdef"},
};

class RemoteConfigServiceTest : public ::testing::Test {
protected:
    // The log sink and the main-thread queue are shared by the whole process, so each test starts
    // by replacing the first and emptying the second.
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // Only warnings and above are kept, so Logged() says nothing about lower levels. The sink
        // captures this fixture, which is why TearDown must put the previous one back before the
        // fixture goes away.
        previousSink = Log::SetSink([this](LogLevel level, const std::string& line) {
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

    // Builds a service on the fixture's active file and hands it the defaults. Callers read values
    // straight afterwards without running the queue, so they rely on both the kept file and the
    // defaults being in force when this returns. A second call on the same file plays the next run
    // of the program.
    std::unique_ptr<LocalRemoteConfigService> MakeService(std::string address,
                                                          std::chrono::milliseconds timeout = 5s) {
        LocalRemoteConfigService::Options options;
        options.address = std::move(address);
        options.activeFile = activeFile;
        options.timeout = timeout;
        auto service = std::make_unique<LocalRemoteConfigService>(std::move(options));
        service->SetDefaultsAsync(DEFAULTS, nullptr);
        return service;
    }

    // Fetches with no cache age and waits for the completion; the task as it ended.
    RemoteConfigTask Fetch(IRemoteConfigService& service) {
        // The optional separates "not ended yet" from any state a task can have. If the wait runs
        // out, the expectation records the failure and the caller gets a default-constructed task.
        std::optional<RemoteConfigTask> ended;
        service.FetchAsync(0s, [&](const RemoteConfigTask& task) { ended = task; });
        EXPECT_TRUE(PumpUntil([&] { return ended.has_value(); }));
        return ended.value_or(RemoteConfigTask());
    }

    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and
    // the calling test goes on with its own checks.
    void Activate(IRemoteConfigService& service) {
        bool done = false;
        service.ActivateAsync([&](const RemoteConfigTask&) { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : warnings) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Must be declared before activeFile, whose initializer reads its path. Members are destroyed
    // in reverse order, so the directory also outlives the server and the path.
    TempDir user;
    std::filesystem::path activeFile = user.Path() / RemoteConfigActiveFile::FILE_NAME;
    LoopbackHttpServer server;
    std::vector<std::string> warnings;
    Log::Sink previousSink;
};

// Follows one set of values through fetch, activation and a restart. At each stage the same key
// shows which layer answers: 200 is the default, 150 the fetched value.
TEST_F(RemoteConfigServiceTest, FetchedValuesActOnlyAfterActivationAndStayActiveInTheNextRun) {
    server.SetAnswer({200, R"({"skip_price": 150, "LoadingMaxDuration": 2.5, "IsValid": true,
                               "RV_android_1": "fedcba9876543210", "new_key": "extra"})"});
    {
        auto service = MakeService(server.Url("/config.json"));
        EXPECT_EQ(service->GetLastFetchStatus(), Status::PENDING);
        const RemoteConfigTask task = Fetch(*service);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(service->GetLastFetchStatus(), Status::SUCCESS);
        // After a success the reason reads INVALID, which here means that there is no failure to
        // report.
        EXPECT_EQ(service->GetLastFetchFailureReason(), Reason::INVALID);
        EXPECT_EQ(server.LastPath(), "/config.json");
        EXPECT_EQ(service->GetLong("skip_price"), 200) << "fetched values wait for activation";

        Activate(*service);
        EXPECT_EQ(service->GetLong("skip_price"), 150);
        EXPECT_DOUBLE_EQ(service->GetDouble("LoadingMaxDuration"), 2.5);
        EXPECT_EQ(service->GetString("RV_android_1"), "fedcba9876543210");
        EXPECT_EQ(service->GetString("new_key"), "extra");
    }
    // The next run: the kept set is active before any fetch, over the defaults handed in again.
    auto nextRun = MakeService("");
    // With an empty address nothing can be fetched, so 150 can only come from the file that the
    // first service left behind at activation.
    EXPECT_EQ(nextRun->GetLong("skip_price"), 150);
    EXPECT_EQ(nextRun->GetString("RV_android_1"), "fedcba9876543210");
    EXPECT_TRUE(nextRun->GetBoolean("IsValid"));
}

// Every case starts from a kept 120 and must end with it. The usable-looking bodies carry 150 or
// 1, so a value taken from a refused answer would show up in the reading.
TEST_F(RemoteConfigServiceTest, UnusableAnswersFailTheFetchAndKeepTheActiveValues) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
        TaskStatus task;
        Reason reason;
    };
    // The wrapper adds 20 bytes to a string that already fills the limit, so the body is just over
    // it. It is otherwise well-formed JSON with a known key, which leaves its size as the reason
    // to refuse it.
    const std::string oversize =
        "{\"RV_android_1\": \"" + std::string(RemoteConfigDownload::MAX_BODY_BYTES, 'a') + "\"}";
    // Well-formed JSON, 200 arrays deep: the brackets balance, so this is not another
    // broken-syntax case.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The task's state and the fetch's outcome are separate. An answer that arrives but cannot be
    // used still completes the task, while the fetch status becomes FAILURE; only the timeout,
    // where no answer came in time, faults the task. Codes 429 and 503 are told apart from the
    // other errors as THROTTLED.
    const Case cases[] = {
        {"not found", {404, R"({"skip_price": 1})"}, TaskStatus::COMPLETED, Reason::ERROR},
        {"server error", {500, "{}"}, TaskStatus::COMPLETED, Reason::ERROR},
        {"throttled", {429, "{}"}, TaskStatus::COMPLETED, Reason::THROTTLED},
        {"unavailable", {503, "{}"}, TaskStatus::COMPLETED, Reason::THROTTLED},
        {"redirect", {302, "{}"}, TaskStatus::COMPLETED, Reason::ERROR},
        {"oversize with length", {200, oversize}, TaskStatus::COMPLETED, Reason::ERROR},
        {"oversize without length", {200, oversize, 0ms, false}, TaskStatus::COMPLETED, Reason::ERROR},
        {"broken JSON", {200, R"({"skip_price": 150,)"}, TaskStatus::COMPLETED, Reason::ERROR},
        {"not an object", {200, R"([{"skip_price": 150}])"}, TaskStatus::COMPLETED, Reason::ERROR},
        {"too deep", {200, deep}, TaskStatus::COMPLETED, Reason::ERROR},
        {"timeout", {200, R"({"skip_price": 150})", 3000ms}, TaskStatus::FAULTED, Reason::ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round and before the service is made, so that the service starts
        // with 120 active and no round depends on what the one before it left.
        RemoteConfigValueStore::ValueMap kept{{"skip_price", 120}};
        ASSERT_TRUE(RemoteConfigActiveFile::Save(activeFile, kept));
        server.SetAnswer(c.answer);
        auto service = MakeService(server.Url("/rc"), 300ms);
        const auto started = std::chrono::steady_clock::now();
        const RemoteConfigTask task = Fetch(*service);
        EXPECT_EQ(task.GetStatus(), c.task);
        EXPECT_EQ(service->GetLastFetchStatus(), Status::FAILURE);
        EXPECT_EQ(service->GetLastFetchFailureReason(), c.reason);
        // The bound lies between the 300 ms limit and the 3000 ms that the timeout case holds its
        // answer back. A fetch that waited for the answer would take at least 3000 ms and fail
        // here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms) << "the time limit holds";
        // Activating after a failed fetch must still complete, yet change neither the value in
        // memory nor the kept file, which the next two checks read separately.
        Activate(*service);
        EXPECT_EQ(service->GetLong("skip_price"), 120);
        EXPECT_EQ(RemoteConfigActiveFile::Load(activeFile), kept);
    }
}

TEST_F(RemoteConfigServiceTest, NoAnswerFaultsTheTask) {
    // The address is taken while the server still runs. After Stop() nobody listens on that port,
    // so the connection itself fails instead of an answer being refused.
    const std::string refusedPort = server.Url("/rc");
    server.Stop();
    auto service = MakeService(refusedPort);
    const RemoteConfigTask task = Fetch(*service);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(task.Fault().empty());
    EXPECT_EQ(service->GetLastFetchStatus(), Status::FAILURE);
    EXPECT_EQ(service->GetLastFetchFailureReason(), Reason::ERROR);
}

TEST_F(RemoteConfigServiceTest, WithoutAnAddressTheFetchFailsAtOnceButCompletesOnALaterTurn) {
    auto service = MakeService("");
    bool completed = false;
    // The returned task is checked again after the queue has run. It changes from not done to
    // faulted although it is a const local, so a task is a handle on shared state and not a
    // snapshot.
    const RemoteConfigTask task = service->FetchAsync(0s, [&](const RemoteConfigTask&) { completed = true; });
    EXPECT_FALSE(completed) << "a completion never runs inside the call";
    EXPECT_FALSE(task.IsDone());
    // A single turn is enough, with no waiting: without an address there is no transfer whose end
    // would have to be awaited.
    MainThreadQueue::RunPending();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(service->GetLastFetchStatus(), Status::FAILURE);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(service->GetLong("skip_price"), 200);
}

TEST_F(RemoteConfigServiceTest, OnlyHttpsOrLoopbackHttpAddressesAreFetched) {
    struct Case {
        const char* address;
        bool allowed;
    };
    // The host must match as a whole: 127.0.0.1.example.com begins like a loopback address but is
    // an ordinary name. Any 127.x.x.x address counts as loopback, the scheme may be in capitals,
    // and an empty host or a space anywhere refuses the address.
    const Case cases[] = {
        {"https://config.example.com/pourlume.json", true},
        {"HTTPS://config.example.com/a?b=c", true},
        {"http://127.0.0.1:8080/rc", true},
        {"http://127.1.2.3/rc", true},
        {"http://localhost:9/rc", true},
        {"http://[::1]:9/rc", true},
        {"http://config.example.com/rc", false},
        {"http://10.0.0.1/rc", false},
        {"http://127.0.0.1.example.com/rc", false},
        {"http://localhost.example.com/rc", false},
        {"ftp://config.example.com/rc", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {" https://config.example.com/rc", false},
        {"https://config.example.com/r c", false},
        {"config.example.com/rc", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteConfigDownload::IsAllowedAddress(c.address), c.allowed) << c.address;
    }
    // A refused address is never contacted, even when it points at a listening server.
    auto service = MakeService("http://127.0.0.1.example.com:" + std::to_string(server.Port()) + "/rc");
    EXPECT_TRUE(Fetch(*service).IsFaulted());
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(RemoteConfigServiceTest, AValueOfTheWrongKindKeepsTheKeysCurrentValue) {
    // The kept 150 differs from the default 200, so the check below can tell "keeps the current
    // value" from "falls back to the default". IsValid is left out on purpose to cover a key with
    // no active value.
    ASSERT_TRUE(RemoteConfigActiveFile::Save(activeFile, {{"skip_price", 150}, {"RV_android_1", "kept"}}));
    server.SetAnswer({200, R"({"skip_price": "cheap", "RV_android_1": 7, "IsValid": "yes",
                               "LoadingMaxDuration": 3, "bad": null, "list": [1]})"});
    auto service = MakeService(server.Url("/rc"));
    // Values of the wrong kind do not fail the fetch. They are dropped key by key, and the good
    // ones in the same answer still take effect.
    ASSERT_TRUE(Fetch(*service).IsCompleted());
    Activate(*service);
    EXPECT_EQ(service->GetLong("skip_price"), 150);
    EXPECT_EQ(service->GetString("RV_android_1"), "kept");
    EXPECT_TRUE(service->GetBoolean("IsValid")) << "no value was active: the default stays";
    EXPECT_DOUBLE_EQ(service->GetDouble("LoadingMaxDuration"), 3.0) << "an integer stands for a double";
    EXPECT_TRUE(Logged("skip_price"));
    EXPECT_TRUE(Logged("RV_android_1"));
    EXPECT_FALSE(Logged("cheap")) << "values are never logged";
}

TEST_F(RemoteConfigServiceTest, LargeIntegersArriveWhole) {
    // Both numbers lie outside the 32-bit range, one on each side. The second key has no default,
    // so there is no kind to hold it against.
    server.SetAnswer({200, R"({"skip_price": 5000000000, "win_coins_range": -5000000000})"});
    auto service = MakeService(server.Url("/rc"));
    ASSERT_TRUE(Fetch(*service).IsCompleted());
    Activate(*service);
    EXPECT_EQ(service->GetLong("skip_price"), 5000000000LL);
    EXPECT_EQ(service->GetLong("win_coins_range"), -5000000000LL);
    // Narrowing to 32 bits keeps the low half: 5000000000 - 4294967296 = 705032704. The service
    // itself must hand over the whole number and leave such narrowing to its callers.
    EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(service->GetLong("skip_price"))),
              705032704);
}

TEST_F(RemoteConfigServiceTest, AKeptFileThatIsNotOursIsIgnored) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"broken", "{\"skip_price\": "},
        {"not an object", "[1, 2]"},
        {"too large", std::string(RemoteConfigActiveFile::MAX_BYTES + 1, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the service reads the file. Truncation removes the content of the previous case.
        std::ofstream(activeFile, std::ios::binary | std::ios::trunc) << c.content;
        auto service = MakeService("");
        EXPECT_EQ(service->GetLong("skip_price"), 200);
    }
    // A kept value of another kind than its default gives way to the default.
    ASSERT_TRUE(RemoteConfigActiveFile::Save(activeFile, {{"skip_price", "cheap"}, {"IsValid", false}}));
    auto service = MakeService("");
    EXPECT_EQ(service->GetLong("skip_price"), 200);
    // The fallback works per key: the kept false still overrides the default true although its
    // neighbour in the same file was dropped.
    EXPECT_FALSE(service->GetBoolean("IsValid"));
}

TEST_F(RemoteConfigServiceTest, AYoungSuccessfulFetchStandsInWhenACacheAgeIsGiven) {
    server.SetAnswer({200, R"({"skip_price": 150})"});
    auto service = MakeService(server.Url("/rc"));
    ASSERT_TRUE(Fetch(*service).IsCompleted());
    ASSERT_EQ(server.RequestCount(), 1);
    bool done = false;
    // The flag is set only by a completed task, so a faulted one would leave it false and let the
    // wait below run out.
    service->FetchAsync(3600s, [&](const RemoteConfigTask& task) { done = task.IsCompleted(); });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(service->GetLastFetchStatus(), Status::SUCCESS);
    Fetch(*service);
    EXPECT_EQ(server.RequestCount(), 2) << "a cache age of zero always asks";
}

TEST_F(RemoteConfigServiceTest, DestroyingTheServiceMidFetchStopsAtOnceAndNeverCallsBack) {
    server.SetAnswer({200, R"({"skip_price": 150})", 5000ms});
    bool called = false;
    auto service = MakeService(server.Url("/rc"), 8s);
    service->FetchAsync(0s, [&](const RemoteConfigTask&) { called = true; });
    // Once the server has counted the request, the transfer is surely under way. Destroying the
    // service earlier could test a fetch that had not started.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 1; }));
    const auto started = std::chrono::steady_clock::now();
    service.reset();
    // Three seconds is less than both the 5 s delay of the answer and the 8 s time limit, so
    // neither of them can be what ended the transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    // Gives a completion that was queued during the shutdown its chance to run, so that the check
    // below would notice it.
    MainThreadQueue::RunPending();
    EXPECT_FALSE(called);
}

// A loopback port that takes connections (the kernel completes them) and never reads nor
// answers: a fetch to it stalls until its time limit.
class SilentPort {
public:
    SilentPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialization leaves the port at 0, which asks the kernel for a free one.
        // getsockname() then writes the chosen port back into this structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The calls depend on each other in this order, and the first failure skips the rest. The
        // failure is recorded without leaving the constructor.
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 8) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no loopback socket";
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(socket_); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rc"; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// An exit must not wait for the transfer to notice by itself (libcurl asks its progress callback
// about once a second while no byte moves): the worker is woken and gone well within a second.
TEST_F(RemoteConfigServiceTest, AStalledFetchIsLeftAsSoonAsTheServiceStops) {
    SilentPort silent;
    for (const auto settle : {20ms, 300ms, 700ms}) {
        auto service = MakeService(silent.Url(), 30s);
        service->FetchAsync(0s, nullptr);
        std::this_thread::sleep_for(settle);  // at different points of the transfer's wait
        const auto started = std::chrono::steady_clock::now();
        // The 250 ms bound is well under the roughly one-second callback interval, so a stop that
        // waited for the next callback would be caught at one of the three settle times.
        service.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 250ms) << "after " << settle.count() << " ms";
    }
}

// A stop raised before the transfer starts ends it before it waits at all: the stop cannot slip
// in between the start and the first wait.
TEST(RemoteConfigDownloadTest, AStopRaisedBeforeTheTransferEndsItAtOnce) {
    // No service is made in this test, so the library is started by hand before the first
    // transfer.
    RemoteConfigDownload::StartLibrary();
    SilentPort silent;
    RemoteConfigDownload::StopSignal stop;
    stop.Raise();
    const auto started = std::chrono::steady_clock::now();
    // Get() runs on the calling thread and returns the outcome directly, so no queue is needed.
    // With a limit of 30 s, only the raised stop can end it within the bound below.
    const RemoteConfigDownload::Result result = RemoteConfigDownload::Get(silent.Url(), 30s, stop);
    EXPECT_EQ(result.kind, RemoteConfigDownload::Result::Kind::ABORTED);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 250ms);
}

TEST(RemoteConfigValueTest, ReadingsAcrossKinds) {
    struct Case {
        RemoteConfigValue value;
        bool asBoolean;
        std::int64_t asLong;
        double asDouble;
        const char* asString;
    };
    // Doubles lose their fraction toward zero (-2.75 reads as -2), and 1e300, which no 64-bit
    // integer can hold, reads as 0. Strings give a number only when the whole text is one, so
    // "12abc" reads as 0. As booleans, "On" is true but "42" is false, although the number 42
    // would be true.
    const Case cases[] = {
        {true, true, 1, 1.0, "true"},
        {false, false, 0, 0.0, "false"},
        {std::int64_t{5000000000}, true, 5000000000LL, 5e9, "5000000000"},
        {0, false, 0, 0.0, "0"},
        {2.75, true, 2, 2.75, "2.75"},
        {-2.75, true, -2, -2.75, "-2.75"},
        {1e300, true, 0, 1e300, "1e+300"},
        {"42", false, 42, 42.0, "42"},
        {"On", true, 0, 0.0, "On"},
        {"12abc", false, 0, 0.0, "12abc"},
        {"", false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.AsBoolean(), c.asBoolean);
        EXPECT_EQ(c.value.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.asDouble);
        EXPECT_EQ(c.value.AsString(), c.asString);
    }
    // This is 2^64 - 1, above the largest signed 64-bit integer. It must yield no value at all,
    // not wrap around to -1.
    EXPECT_FALSE(RemoteConfigValue::FromJson(nlohmann::json::parse("18446744073709551615")).has_value());
    EXPECT_FALSE(RemoteConfigValue::FromJson(nlohmann::json(nullptr)).has_value());
}

}  // namespace
