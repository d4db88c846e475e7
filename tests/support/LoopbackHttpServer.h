// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients: every request gets the answer
// the test set last (status, body, an optional delay, with or without a Content-Length), one
// connection at a time, and the connection is closed after the answer. Plain POSIX sockets, so
// the tests link nothing beyond their layer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Waited before answering; a stop cuts it short.
        std::chrono::milliseconds delay{0};
        // Without it the body ends when the connection closes.
        bool sendLength = true;
    };
    LoopbackHttpServer() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Stops serving and closes the port; an answer being delayed is dropped.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) {
            worker.join();
        }
        if (listener >= 0) {
            ::close(listener);
            listener = -1;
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

private:
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void Serve() {
        while (!Stopping()) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            Reply(client);
            ::close(client);
        }
    }

    void Reply(int client) {
        std::string request;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
               !Stopping()) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) {
                continue;
            }
            char buffer[2048];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t pathStart = request.find(' ');
        const std::size_t pathEnd = request.find(' ', pathStart + 1);
        if (pathStart == std::string::npos || pathEnd == std::string::npos) {
            return;
        }
        Answer scripted;
        {
            std::unique_lock lock(mutex);
            lastPath = request.substr(pathStart + 1, pathEnd - pathStart - 1);
            scripted = answer;
            ++requests;
            if (wake.wait_for(lock, scripted.delay, [this] { return stopping; })) {
                return;
            }
        }
        std::string reply = "HTTP/1.1 " + std::to_string(scripted.status) + " Scripted\r\n";
        reply += "Content-Type: application/json\r\nConnection: close\r\n";
        if (scripted.sendLength) {
            reply += "Content-Length: " + std::to_string(scripted.body.size()) + "\r\n";
        }
        reply += "\r\n" + scripted.body;
        std::size_t sent = 0;
        while (sent < reply.size()) {
            // MSG_NOSIGNAL: a client that hangs up early must not kill the test with SIGPIPE.
            const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    int listener = -1;
    int port = 0;
    std::atomic<int> requests{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    Answer answer;
    std::string lastPath;
    std::thread worker;
};
