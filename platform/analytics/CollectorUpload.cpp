// The address is parsed once by libcurl's own parser and that parsed handle is what the transfer
// uses, so the host that was checked is the host that is reached.
#include "platform/analytics/CollectorUpload.h"

#include "platform/HttpsAddress.h"
#include "platform/remoteconfig/RemoteConfigDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using UrlHandle = HttpsAddress::UrlHandle;
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using ListHandle = std::unique_ptr<curl_slist, ListDeleter>;

// libcurl is set up once for the whole run, by the same owner as the remote configuration's, so
// that its clean-up at exit comes after every transfer. The sender asks on the main thread first.
void InitCurlOnce() { RemoteConfigDownload::StartLibrary(); }

struct Transfer {
    std::size_t answerBytes = 0;
    const std::atomic<bool>* abort = nullptr;
};

// The answer is counted and dropped; past the limit the transfer ends.
size_t OnAnswer(char*, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->answerBytes + bytes > CollectorUpload::MAX_ANSWER_BYTES) {
        return 0;
    }
    transfer->answerBytes += bytes;
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(user);
    return transfer->abort->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

bool CollectorUpload::IsAllowedAddress(std::string_view address) {
    return HttpsAddress::IsAllowed(address);
}

CollectorUpload::Result CollectorUpload::Post(const std::string& address, const std::string& body,
                                              std::chrono::milliseconds timeout,
                                              const std::atomic<bool>& abort) {
    Result result;
    if (body.size() > MAX_BODY_BYTES) {
        result.kind = Result::Kind::TOO_LARGE;
        result.error = "the body is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
        return result;
    }
    InitCurlOnce();
    std::string scheme;
    UrlHandle url = HttpsAddress::ParseAllowed(address, scheme);
    if (!url) {
        result.kind = Result::Kind::REFUSED_ADDRESS;
        result.error = "the address is not https (plain http is for the loopback address only)";
        return result;
    }
    EasyHandle easy(curl_easy_init());
    ListHandle headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    if (!easy || !headers) {
        result.error = "libcurl did not start";
        return result;
    }
    Transfer transfer;
    transfer.abort = &abort;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, timeout.count()));
    CURL* h = easy.get();
    HttpsAddress::Target(h, url.get(), scheme, timeoutMs);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnAnswer);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Pourlume");

    const CURLcode code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.kind = Result::Kind::ABORTED;
        result.error = "stopped";
        return result;
    }
    // A long answer ends the transfer after the status has arrived; the status still counts.
    const bool answerCutOff = code == CURLE_WRITE_ERROR && result.httpStatus != 0;
    if (code != CURLE_OK && !answerCutOff) {
        result.kind = Result::Kind::TRANSPORT_ERROR;
        result.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return result;
    }
    if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.kind = Result::Kind::HTTP_ERROR;
        result.error = "the collector answered " + std::to_string(result.httpStatus);
        return result;
    }
    result.kind = Result::Kind::ACCEPTED;
    return result;
}
