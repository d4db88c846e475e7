// One blocking upload to the collector with libcurl, for a worker thread, under the same rules as
// the remote configuration's download: https only (plain http only to this machine's loopback
// address, for tests), no redirects, certificates verified, a total time limit, and size limits
// on what is sent and on the answer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

class CollectorUpload {
public:
    // The most one upload sends: a batch of events or one crash report.
    static constexpr std::size_t MAX_BODY_BYTES = 64u * 1024u;
    // The collector only acknowledges; a longer answer is cut off and the upload still counts.
    static constexpr std::size_t MAX_ANSWER_BYTES = 4u * 1024u;
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{10000};

    struct Result {
        enum class Kind {
            ACCEPTED,         // a 2xx status: the collector has the body
            HTTP_ERROR,       // the collector answered with another status
            TRANSPORT_ERROR,  // no answer: refused, unreachable, TLS, timeout
            REFUSED_ADDRESS,  // not an address this game may send to
            TOO_LARGE,        // the body passed MAX_BODY_BYTES and was not sent
            ABORTED,          // `abort` was raised during the transfer
        };
        Kind kind = Kind::TRANSPORT_ERROR;
        long httpStatus = 0;
        // What went wrong, for the log: never the address itself, which may carry a key.
        std::string error;
    };

    // Whether `address` may be sent to: https to any host, or http to 127.0.0.0/8, ::1 or localhost.
    static bool IsAllowedAddress(std::string_view address);

    // Posts `body` (JSON) to `address` within `timeout`; returns early with ABORTED once `abort`
    // is raised.
    static Result Post(const std::string& address, const std::string& body, std::chrono::milliseconds timeout,
                       const std::atomic<bool>& abort);
};
