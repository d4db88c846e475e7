// The one rule for where the game's own network transfers may go: https anywhere, plain http
// only to this machine (loopback), no spaces or control characters, a host present.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

class HttpsAddress {
public:
    struct UrlDeleter {
        void operator()(CURLU* url) const { curl_url_cleanup(url); }
    };
    using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

    // The parsed address and its lower-case scheme when it may be used; an empty handle otherwise.
    static UrlHandle ParseAllowed(std::string_view address, std::string& scheme);
    static bool IsAllowed(std::string_view address);
    // Points `easy` at `url` so that the transfer stays where the rule allows: only the checked
    // scheme, no redirects (one could leave https), peer and host verified, no signals (worker
    // threads), and `timeoutMs` for the whole transfer and for connecting.
    static void Target(CURL* easy, CURLU* url, const std::string& scheme, long timeoutMs);
};
