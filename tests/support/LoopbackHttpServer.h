// An HTTP server on 127.0.0.1 for tests of network clients (cpp-httplib): every request gets
// the answer the test set last (status, body, an optional delay, with or without a declared
// length; without one the body is sent in chunks). The bodies of POST requests are kept.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Waited before answering; a stop cuts it short.
        std::chrono::milliseconds delay{0};
        // Without it the body's length is not declared up front.
        bool sendLength = true;
    };

    LoopbackHttpServer() {
        server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                postedBodies.push_back(request.body);
            }
            Respond(request, response);
        });
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Respond(request, response);
        });
        port = server.bind_to_any_port("127.0.0.1");
        worker = std::thread([this] { server.listen_after_bind(); });
        // The socket already listens; waiting for the loop only keeps Stop() from racing it.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        server.stop();
        if (worker.joinable()) {
            worker.join();
        }
    }

    int Port() const { return port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int RequestCount() const { return requests.load(); }

    void SetAnswer(Answer next) {
        std::lock_guard lock(mutex);
        answer = std::move(next);
    }
    std::string LastPath() {
        std::lock_guard lock(mutex);
        return lastPath;
    }
    // Every POST body received, in order of arrival.
    std::vector<std::string> PostedBodies() {
        std::lock_guard lock(mutex);
        return postedBodies;
    }

private:
    void Respond(const httplib::Request& request, httplib::Response& response) {
        Answer scripted;
        {
            std::unique_lock lock(mutex);
            lastPath = request.path;
            scripted = answer;
            ++requests;
            if (wake.wait_for(lock, scripted.delay, [this] { return stopping; })) {
                return;
            }
        }
        response.status = scripted.status;
        if (scripted.sendLength) {
            response.set_content(scripted.body, "application/json");
        } else {
            response.set_chunked_content_provider(
                "application/json", [body = scripted.body](std::size_t offset, httplib::DataSink& sink) {
                    if (offset < body.size()) {
                        sink.write(body.data() + offset, std::min<std::size_t>(4096, body.size() - offset));
                    } else {
                        sink.done();
                    }
                    return true;
                });
        }
    }

    httplib::Server server;
    int port = 0;
    std::atomic<int> requests{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    Answer answer;
    std::string lastPath;
    std::vector<std::string> postedBodies;
    std::thread worker;
};
