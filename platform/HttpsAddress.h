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
};
