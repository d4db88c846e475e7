// One blocking download of the remote configuration's body with libcurl, for a worker thread:
// https only (plain http only to this machine's loopback address, for tests), no redirects, a
// total time limit and a body size limit.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

class RemoteConfigDownload {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 64u * 1024u;

    // Ends a transfer from another thread: raising it wakes the transfer out of its wait for the
    // network, so it returns at once instead of at libcurl's next look (about once a second).
    class StopSignal {
    public:
        void Raise();
        bool IsRaised() const { return raised.load(); }

    private:
        friend class RemoteConfigDownload;
        std::atomic<bool> raised{false};
        std::mutex mutex;
        // The transfer waiting now, to be woken (a CURLM handle); null between transfers.
        void* waiting = nullptr;
    };

    // Sets libcurl up for the whole run, once; its own start is not thread-safe, so this must run
    // on the main thread before any transfer (the service's constructor does it). It is undone at
    // the end of the process, after every service has stopped.
    static void StartLibrary();

    struct Result {
        enum class Kind {
            OK,               // status 200 and the body
            HTTP_ERROR,       // the server answered with another status
            TOO_LARGE,        // the body passed MAX_BODY_BYTES and was cut off
            TRANSPORT_ERROR,  // no answer: refused, unreachable, TLS, timeout
            REFUSED_ADDRESS,  // not an address this game may fetch from
            ABORTED,          // `abort` was raised during the transfer
        };
        Kind kind = Kind::TRANSPORT_ERROR;
        long httpStatus = 0;
        std::string body;
        // What went wrong, for the log: never the address itself, which may carry a key.
        std::string error;
    };

    // Whether `address` may be fetched: https to any host, or http to 127.0.0.0/8, ::1 or localhost.
    static bool IsAllowedAddress(std::string_view address);

    // Downloads `address` within `timeout`; returns with ABORTED as soon as `stop` is raised
    // (also when it was raised before). StartLibrary must have run.
    static Result Get(const std::string& address, std::chrono::milliseconds timeout, StopSignal& stop);
};
