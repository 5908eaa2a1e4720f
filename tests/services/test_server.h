#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 in this process, on a free port, for the
// length of a test. Routes are added before Start(). Given an SSLServer it
// serves https.
class TestServer {
    std::unique_ptr<httplib::Server> owned_;

  public:
    httplib::Server& server;

    TestServer() : TestServer(std::make_unique<httplib::Server>(), "http") {}
    TestServer(std::unique_ptr<httplib::Server> s, std::string scheme)
        : owned_(std::move(s)), server(*owned_), scheme_(std::move(scheme)) {}
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~TestServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Base() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

  private:
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

// A TCP listener on 127.0.0.1 that speaks no HTTP of its own. Without a
// reply it never accepts: the kernel completes every connection and nothing
// is ever answered. With one it reads each request, answers those bytes
// whatever was asked, and closes.
class RawServer {
  public:
    explicit RawServer(std::optional<std::string> reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(fd_, 64) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        if (reply_) thread_ = std::thread([this] { Answer(); });
    }
    ~RawServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    // Reads what comes until `quiet` passes without a byte, or the peer closes.
    static void Drain(int fd, int quietMs) {
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, quietMs) > 0 && recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    void Answer() {
        pollfd p{fd_, POLLIN, 0};
        while (!stop_) {
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Drain(c, 50);
            [[maybe_unused]] const auto sent = send(c, reply_->data(), reply_->size(), MSG_NOSIGNAL);
            // Closed only once the client has gone, so no unread request
            // turns the close into a reset that hides the reply.
            shutdown(c, SHUT_WR);
            Drain(c, 500);
            close(c);
        }
    }

    std::optional<std::string> reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
