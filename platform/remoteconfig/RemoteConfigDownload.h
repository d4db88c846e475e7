// One blocking download of the remote configuration's body with libcurl, for a worker thread:
// https only (plain http only to this machine's loopback address, for tests), no redirects, a
// total time limit and a body size limit.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

class RemoteConfigDownload {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 64u * 1024u;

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

    // Downloads `address` within `timeout`; returns early with ABORTED once `abort` is raised.
    static Result Get(const std::string& address, std::chrono::milliseconds timeout,
                      const std::atomic<bool>& abort);
};
