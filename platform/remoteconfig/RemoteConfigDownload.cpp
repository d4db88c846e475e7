// The address is parsed once by libcurl's own parser and that parsed handle is what the transfer
// uses, so the host that was checked is the host that is reached.
#include "platform/remoteconfig/RemoteConfigDownload.h"

#include "platform/HttpsAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using UrlHandle = HttpsAddress::UrlHandle;
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// libcurl for the whole run: set up on the thread that first asks (the main thread), undone when
// the process ends. A static of its own, made before any service, so it is destroyed after them.
struct CurlLibrary {
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }
};

struct Transfer {
    std::string body;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > RemoteConfigDownload::MAX_BODY_BYTES) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Runs the transfer on a multi handle, so that its waits for the network can be woken by a
// stop; the code it ended with, CURLE_ABORTED_BY_CALLBACK when stopped.
CURLcode Perform(CURL* easy, RemoteConfigDownload::StopSignal& stop, CURLM* multi) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running > 0 && !stop.IsRaised();) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            code =
                message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        // libcurl shortens the wait to its own next deadline (the time limit among them).
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    return code;
}

}  // namespace

void RemoteConfigDownload::StopSignal::Raise() {
    std::lock_guard lock(mutex);
    raised = true;
    if (waiting != nullptr) {
        curl_multi_wakeup(static_cast<CURLM*>(waiting));
    }
}

void RemoteConfigDownload::StartLibrary() {
    static CurlLibrary library;
}

bool RemoteConfigDownload::IsAllowedAddress(std::string_view address) {
    return HttpsAddress::IsAllowed(address);
}

RemoteConfigDownload::Result RemoteConfigDownload::Get(const std::string& address,
                                                       std::chrono::milliseconds timeout, StopSignal& stop) {
    Result result;
    std::string scheme;
    UrlHandle url = HttpsAddress::ParseAllowed(address, scheme);
    if (!url) {
        result.kind = Result::Kind::REFUSED_ADDRESS;
        result.error = "the address is not https (plain http is for the loopback address only)";
        return result;
    }
    EasyHandle easy(curl_easy_init());
    if (!easy) {
        result.error = "libcurl did not start";
        return result;
    }
    MultiHandle multi(curl_multi_init());
    if (!multi) {
        result.error = "libcurl did not start";
        return result;
    }
    Transfer transfer;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, timeout.count()));
    CURL* h = easy.get();
    HttpsAddress::Target(h, url.get(), scheme, timeoutMs);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Pourlume");

    // Registered under the signal's lock: a stop raised from now on wakes this transfer, and one
    // raised before is seen by Perform before its first wait.
    {
        std::lock_guard lock(stop.mutex);
        stop.waiting = multi.get();
    }
    const CURLcode code = Perform(h, stop, multi.get());
    {
        std::lock_guard lock(stop.mutex);
        stop.waiting = nullptr;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.kind = Result::Kind::TOO_LARGE;
        result.error = "the body is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
        return result;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.kind = Result::Kind::ABORTED;
        result.error = "stopped";
        return result;
    }
    if (code != CURLE_OK) {
        result.kind = Result::Kind::TRANSPORT_ERROR;
        result.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return result;
    }
    if (result.httpStatus != 200) {
        result.kind = Result::Kind::HTTP_ERROR;
        result.error = "the server answered " + std::to_string(result.httpStatus);
        return result;
    }
    result.kind = Result::Kind::OK;
    result.body = std::move(transfer.body);
    return result;
}
