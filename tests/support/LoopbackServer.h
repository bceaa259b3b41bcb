#pragma once
// An HTTP server on 127.0.0.1 for the tests that go over the network: it answers every request
// with one fixed reply, or holds the connection open without a word when the reply is empty.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vel::test {

class LoopbackServer {
public:
    /// `delay`: how long the server waits between reading a request and replying.
    explicit LoopbackServer(std::string reply, std::chrono::milliseconds delay = {})
        : reply_(std::move(reply)), delay_(delay) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int c : silent_) close(c);
        close(fd_);
    }
    /// Requests read so far (answered or held).
    int requests() const { return requests_; }
    /// Replies sent in full so far.
    int answered() const { return answered_; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    /// An address on this machine where nothing listens (the port of a server that has closed).
    static std::string ClosedUrl() { return LoopbackServer("").Url(); }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // Bounded: a request head larger than 64 KiB is not ours.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                pollfd c{client, POLLIN, 0};
                if (poll(&c, 1, 1000) <= 0) break;
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            ++requests_;
            if (reply_.empty()) {
                silent_.push_back(client);
                continue;
            }
            std::this_thread::sleep_for(delay_);
            (void)!send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            close(client);
            ++answered_;
        }
    }

    std::string reply_;
    std::chrono::milliseconds delay_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> answered_{0};
    std::vector<int> silent_;
    std::thread thread_;
};

/// A whole HTTP/1.1 reply with this status line and, when given, this Date header.
inline std::string Reply(const std::string& status, const std::string& date = {}, const std::string& extra = {}) {
    std::string head = "HTTP/1.1 " + status + "\r\n";
    if (!date.empty()) head += "Date: " + date + "\r\n";
    return head + extra + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
}

}  // namespace vel::test
