// Where the game's own network transfers may go.
#include "platform/HttpsAddress.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Decides whether an address may be used for a transfer and sets up a curl handle accordingly.
// ParseAllowed lets curl split the address, then judges the lower-cased scheme and host, and
// returns the parsed handle for Target to use. Working from that handle means the address checked
// is the address fetched, with no second parse in between. IsAllowed runs the same check and
// discards the result.
std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// curl allocates the part it returns, so it is copied and released with curl_free. A part that is
// absent comes back as an empty string.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::string();
    }
    std::string copy(text);
    curl_free(text);
    return copy;
}

// Expects a lower-case host, as the names are compared exactly.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // A dotted quad in 127.0.0.0/8; curl has already normalised numeric hosts to this form.
    int parts[4] = {-1, -1, -1, -1};
    char tail = 0;
    if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4) {
        return false;
    }
    return parts[0] == 127 &&
           std::all_of(std::begin(parts), std::end(parts), [](int p) { return p >= 0 && p <= 255; });
}

}  // namespace

// The scheme is written before the host and scheme are judged, so it means something only when the
// returned handle is not empty.
HttpsAddress::UrlHandle HttpsAddress::ParseAllowed(std::string_view address, std::string& scheme) {
    if (address.empty() ||
        std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
        return nullptr;
    }
    UrlHandle url(curl_url());
    // With flags of 0 curl does not guess a scheme, so "example.com/x" is refused. The copy
    // supplies the terminating zero that a string_view need not have.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) {
        return nullptr;
    }
    scheme = LowerAscii(UrlPart(url.get(), CURLUPART_SCHEME));
    const std::string host = LowerAscii(UrlPart(url.get(), CURLUPART_HOST));
    if (host.empty()) {
        return nullptr;
    }
    if (scheme == "https" || (scheme == "http" && IsLoopbackHost(host))) {
        return url;
    }
    return nullptr;
}

bool HttpsAddress::IsAllowed(std::string_view address) {
    std::string scheme;
    return ParseAllowed(address, scheme) != nullptr;
}

// The curl handle does not take ownership of the url, so the caller must keep it alive until the
// transfer is over.
void HttpsAddress::Target(CURL* easy, CURLU* url, const std::string& scheme, long timeoutMs) {
    curl_easy_setopt(easy, CURLOPT_CURLU, url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks for the certificate's name to match the host; VERIFYPEER alone checks only
    // the chain.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
}
