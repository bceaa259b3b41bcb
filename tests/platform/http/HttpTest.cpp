#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Settings.h"
#include "platform/http/Http.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

/// A server on 127.0.0.1 that answers every request with one fixed reply, or holds the
/// connection open without a word when the reply is empty.
class TinyServer {
public:
    explicit TinyServer(std::string reply) : reply_(std::move(reply)) {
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
    ~TinyServer() {
        stop_ = true;
        thread_.join();
        for (int c : clients_) close(c);
        close(fd_);
    }
    int served() const { return served_; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (reply_.empty()) {
                clients_.push_back(client);  // silent until the test ends
                continue;
            }
            (void)!send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            close(client);
            ++served_;
        }
    }

    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::vector<int> clients_;
    std::thread thread_;
};

const std::string kOk =
    "HTTP/1.1 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nX-Thing:  spaced value \r\n"
    "Content-Length: 5\r\nConnection: close\r\n\r\nhello";

class HttpTest : public test::EngineTest {
protected:
    /// Runs frames (with short real pauses for the worker) until `done` or ten seconds pass.
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine().Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    /// GETs `url` and waits for the answer on the main thread.
    HttpResponse Fetch(const std::string& url) {
        std::optional<HttpResponse> got;
        std::thread::id where;
        Http::Get(url, [&](const HttpResponse& r) { got = r; where = std::this_thread::get_id(); });
        EXPECT_FALSE(got) << "the callback ran inside Get";
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); })) << "no answer from " << url;
        EXPECT_EQ(where, std::this_thread::get_id());
        return got.value_or(HttpResponse{});
    }
};

TEST_F(HttpTest, LoopbackGetDeliversStatusAndHeadersOnTheMainThread) {
    TinyServer server(kOk);
    HttpResponse r = Fetch(server.Url("/index.html"));
    EXPECT_TRUE(r.answered) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.IsHttpError());
    EXPECT_EQ(r.Header("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(r.Header("DATE"), r.Header("Date"));
    EXPECT_EQ(r.Header("x-thing"), "spaced value");
    EXPECT_EQ(r.Header("missing"), std::nullopt);
}

TEST_F(HttpTest, AnErrorStatusIsAnAnswerNotAFailure) {
    TinyServer server("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpResponse r = Fetch(server.Url());
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.status, 503);
    EXPECT_TRUE(r.IsHttpError());
}

TEST_F(HttpTest, RefusedAddressesFailOnALaterFrameWithTheReason) {
    const char* refused[] = {"http://example.com/", "http://10.0.0.1:8000/", "ftp://127.0.0.1/x", "file:///etc/hosts",
                             "not an address"};
    for (const char* url : refused) {
        HttpResponse r = Fetch(url);
        EXPECT_FALSE(r.answered) << url;
        EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
    }
    EXPECT_EQ(Logged("refused"), std::size(refused));
}

TEST_F(HttpTest, ASilentServerTimesOutAndAClosedPortFails) {
    Settings::Current().Set("httpTimeoutSeconds", 0.3);
    {
        TinyServer silent("");
        HttpResponse r = Fetch(silent.Url());
        EXPECT_FALSE(r.answered);
        EXPECT_NE(r.error.find("Timeout"), std::string::npos) << r.error;
    }
    std::string closedPort;
    {
        TinyServer gone(kOk);
        closedPort = gone.Url();
    }
    HttpResponse r = Fetch(closedPort);
    EXPECT_FALSE(r.answered);
    EXPECT_FALSE(r.error.empty());
}

bool LibcurlMapped() {
    void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST_F(HttpTest, LibcurlIsLoadedByTheFirstRequestAndNotBefore) {
    if (LibcurlMapped()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    TinyServer server(kOk);
    EXPECT_FALSE(LibcurlMapped()) << "starting an engine mapped libcurl";
    HttpResponse r = Fetch(server.Url());
    EXPECT_TRUE(r.answered) << r.error;
    EXPECT_TRUE(LibcurlMapped());
}

TEST_F(HttpTest, AClientLibraryThatCannotBeUsedFailsEveryRequestCleanly) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"libvelmora-no-such-curl.so.4", "cannot be loaded"},
        {"libz.so.1", "lacks curl_global_init"},  // a real library, but not libcurl
    };
    for (const Case& c : cases) {
        Http::UseClientLibrary(c.file);
        TinyServer server(kOk);
        for (int i = 0; i < 2; ++i) {
            HttpResponse r = Fetch(server.Url());
            EXPECT_FALSE(r.answered) << c.file;
            EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        }
        EXPECT_EQ(server.served(), 0) << c.file;
        EXPECT_EQ(Logged(c.why), 1u) << "the library's failure is said once, not per request";
    }
}

struct Owner : Component {};

TEST_F(HttpTest, NoCallbackAfterItsOwnerIsDestroyedOrTheRequestIsCancelled) {
    TinyServer server(kOk);
    auto& owner = engine().CreateObject("owner").AddComponent<Owner>();
    int ran = 0;
    Http::Get(server.Url(), Ref<Component>(owner), [&](const HttpResponse&) { ++ran; });
    HttpRequest cancelled = Http::Get(server.Url(), [&](const HttpResponse&) { ++ran; });
    bool lastDone = false;
    Http::Get(server.Url(), [&](const HttpResponse&) { lastDone = true; });
    engine().Destroy(&owner.gameObject());
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.cancelled());
    ASSERT_TRUE(PumpUntil([&] { return lastDone && server.served() >= 2; }));
    auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    PumpUntil([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_EQ(ran, 0);
}

TEST(HttpShutdown, AnEngineEndsWhileARequestIsInFlight) {
    TinyServer silent("");
    bool ran = false;
    {
        Engine engine;
        Http::Get(silent.Url(), [&](const HttpResponse&) { ran = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vel
