/*
 * Drives Http::Get end to end against a LoopbackServer that holds one canned reply. A worker does
 * the request in real time while the answer is handed over during engine ticks, so a test starts a
 * request and then pumps frames until something has come back. Fetch wraps that for a single
 * request; the tests on cancelling and shutdown call Get themselves, because there the callback
 * must not run. The library tests depend on state shared by the whole process, so what ran earlier
 * can matter to them.
 */
#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/app/Settings.h"
#include "platform/http/Http.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace vel {
namespace {

using test::LoopbackServer;

// The uneven spaces around X-Thing's value let a test see that header values are trimmed, and
// Content-Length matches the five bytes of the body.
const std::string kOk =
    "HTTP/1.1 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nX-Thing:  spaced value \r\n"
    "Content-Length: 5\r\nConnection: close\r\n\r\nhello";

class HttpTest : public test::EngineTest {
protected:
    /// Runs frames (with short real pauses for the worker) until `done` or ten seconds pass.
    bool PumpUntil(const std::function<bool()>& done) {
        // The limit is in real time, so a lost answer ends as a failed check instead of a hung
        // run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine().Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, because the last tick may have met the condition just as the deadline
        // passed.
        return done();
    }
    /// GETs `url` and waits for the answer on the main thread.
    HttpResponse Fetch(const std::string& url) {
        std::optional<HttpResponse> got;
        std::thread::id where;
        // The thread id is taken inside the callback, the one place that shows which thread
        // delivered the answer.
        Http::Get(url, [&](const HttpResponse& r) { got = r; where = std::this_thread::get_id(); });
        EXPECT_FALSE(got) << "the callback ran inside Get";
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); })) << "no answer from " << url;
        EXPECT_EQ(where, std::this_thread::get_id());
        // After a timeout the caller gets a default response, so its own checks still run without
        // reading an empty optional.
        return got.value_or(HttpResponse{});
    }
};

TEST_F(HttpTest, LoopbackGetDeliversStatusAndHeadersOnTheMainThread) {
    LoopbackServer server(kOk);
    HttpResponse r = Fetch(server.Url("/index.html"));
    EXPECT_TRUE(r.answered) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.IsHttpError());
    EXPECT_EQ(r.Header("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    // Header names match without regard to case, so three spellings of Date find the same line.
    EXPECT_EQ(r.Header("DATE"), r.Header("Date"));
    EXPECT_EQ(r.Header("x-thing"), "spaced value");
    EXPECT_EQ(r.Header("missing"), std::nullopt);
}

TEST_F(HttpTest, AnErrorStatusIsAnAnswerNotAFailure) {
    LoopbackServer server("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpResponse r = Fetch(server.Url());
    // A 503 is a complete exchange: answered stays true and IsHttpError tells it from a success.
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
    // One log line for each refused address, five in all.
    EXPECT_EQ(Logged("refused"), std::size(refused));
}

TEST_F(HttpTest, ASilentServerTimesOutAndAClosedPortFails) {
    // Far below the ten seconds PumpUntil allows, so the failure seen is the client's timeout and
    // not the test's.
    Settings::Current().Set("httpTimeoutSeconds", 0.3);
    {
        LoopbackServer silent("");
        HttpResponse r = Fetch(silent.Url());
        EXPECT_FALSE(r.answered);
        EXPECT_NE(r.error.find("Timeout"), std::string::npos) << r.error;
    }
    std::string closedPort;
    {
        LoopbackServer gone(kOk);
        // The address outlives the server that owned its port, which leaves a URL with no server
        // of this test behind it.
        closedPort = gone.Url();
    }
    HttpResponse r = Fetch(closedPort);
    EXPECT_FALSE(r.answered);
    EXPECT_FALSE(r.error.empty());
}

bool LibcurlMapped() {
    // RTLD_NOLOAD returns a handle only if the library is already mapped, so asking does not load
    // it. A handle obtained this way still adds a reference, which the dlclose gives back.
    void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST_F(HttpTest, LibcurlIsLoadedByTheFirstRequestAndNotBefore) {
    if (LibcurlMapped()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    LoopbackServer server(kOk);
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
    // The two ways a library can fail: it does not open at all, or it opens but has no curl entry
    // points.
    const Case cases[] = {
        {"libvelmora-no-such-curl.so.4", "cannot be loaded"},
        {"libz.so.1", "lacks curl_global_init"},  // a real library, but not libcurl
    };
    for (const Case& c : cases) {
        Http::UseClientLibrary(c.file);
        LoopbackServer server(kOk);
        // The second request shows that the failure is remembered: it must get the same error
        // text, while the log line stays single.
        for (int i = 0; i < 2; ++i) {
            HttpResponse r = Fetch(server.Url());
            EXPECT_FALSE(r.answered) << c.file;
            EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        }
        // The request must fail before anything is sent, so the server sees no connection.
        EXPECT_EQ(server.requests(), 0) << c.file;
        EXPECT_EQ(Logged(c.why), 1u) << "the library's failure is said once, not per request";
    }
}

struct Owner : Component {};

TEST_F(HttpTest, NoCallbackAfterItsOwnerIsDestroyedOrTheRequestIsCancelled) {
    LoopbackServer server(kOk);
    auto& owner = engine().CreateObject("owner").AddComponent<Owner>();
    int ran = 0;
    Http::Get(server.Url(), Ref<Component>(owner), [&](const HttpResponse&) { ++ran; });
    HttpRequest cancelled = Http::Get(server.Url(), [&](const HttpResponse&) { ++ran; });
    bool lastDone = false;
    // A plain request that must succeed; its callback marks that answers are being delivered at
    // all.
    Http::Get(server.Url(), [&](const HttpResponse&) { lastDone = true; });
    // No frame has run since the Get calls, so neither callback can have been delivered before the
    // destroy and the cancel.
    engine().Destroy(&owner.gameObject());
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.cancelled());
    ASSERT_TRUE(PumpUntil([&] { return lastDone && server.answered() >= 2; }));
    // Another 200 ms of frames give a callback that comes late the chance to show itself before
    // the count is checked.
    auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    PumpUntil([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_EQ(ran, 0);
}

TEST(HttpShutdown, AnEngineEndsWhileARequestIsInFlight) {
    LoopbackServer silent("");
    bool ran = false;
    {
        Engine engine;
        Http::Get(silent.Url(), [&](const HttpResponse&) { ran = true; });
        // Gives the worker time to have the request under way when the engine's destructor runs at
        // the end of the scope.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vel
