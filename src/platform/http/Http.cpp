/*
 * Runs each GET on a worker thread of its own and brings the response back to the main thread.
 * Http::Get goes to the engine's HttpService, whose Start() stores the callback in pending_ under
 * a new id and starts the thread; the thread calls Fetch() and posts Deliver() with that id, which
 * finds the callback again. Workers watch two atomic flags: stopping_ for the whole service, and a
 * token per request that HttpRequest::Cancel() sets. pending_ and workers_ have no lock, so
 * Start() and Deliver() must stay on the main thread.
 */
#include "platform/http/Http.h"

#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/WebAddress.h"

namespace vel {
namespace {
using Token = std::shared_ptr<std::atomic<bool>>;

// A redirect is followed only a few hops, and (with httpsOnly) only to https.
constexpr long kMaxRedirects = 10;

// OnProgress reads the flags through this. It holds plain pointers and lives on Perform's stack,
// which is long enough because easy_perform blocks until the transfer is over.
struct Transfer {
    const std::atomic<bool>* stopping;
    const std::atomic<bool>* cancelled;
    HttpResponse* response;
};

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& response = *static_cast<HttpResponse*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
        response.headers.clear();  // a new response: a redirect's headers are not the answer's
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0 && line[0] != ' ' &&
                                            line[0] != '\t') {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

// Reports the whole block as consumed, since a smaller count would make curl fail the transfer.
// With no write function set, curl would print the body to standard output.
std::size_t DropBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// A non-zero result makes curl abort, so a cancelled request or a stopping service does not have
// to wait for the time-out.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    return (transfer.stopping->load() || transfer.cancelled->load()) ? 1 : 0;
}

// Blocks the calling worker for the whole transfer. Any status the server sends, 404 included,
// counts as answered; error is filled only when curl itself fails.
HttpResponse Perform(const CurlApi& api, const std::string& url, double timeoutSeconds, bool httpsOnly, const std::atomic<bool>& stopping,
                     const std::atomic<bool>& cancelled) {
    HttpResponse response;
    response.url = url;
    std::unique_ptr<CURL, decltype(api.easy_cleanup)> curl(api.easy_init(), api.easy_cleanup);
    if (!curl) {
        response.error = "libcurl could not make a request";
        return response;
    }
    Transfer transfer{&stopping, &cancelled, &response};
    char errorText[CURL_ERROR_SIZE] = {};
    // At least 1 ms, because curl takes 0 as no time limit: 0.0004 s would round to 0 and becomes
    // 1, while 2.5 s becomes 2500.
    long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000.0));
    // Under httpsOnly, HttpRefusal has already let plain http through only for a loopback host, so
    // the scheme alone tells here. Without httpsOnly the value is not used.
    bool loopbackHttp = WebAddress::Parse(url, api).value_or(WebAddress{}).scheme == "http";
    CURL* c = curl.get();
    // curl_easy_setopt is variadic and reads its numeric options as long, so the values below are
    // written as 1L or long{...}; a plain int would not be converted.
    auto set = [&](CURLoption option, auto value) { api.easy_setopt(c, option, value); };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
    set(CURLOPT_TIMEOUT_MS, timeoutMs);
    set(CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
#if LIBCURL_VERSION_NUM >= 0x075500
    // The address was checked before; this keeps redirects to the same rule.
    set(CURLOPT_PROTOCOLS_STR, !httpsOnly ? "http,https" : loopbackHttp ? "http" : "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, httpsOnly ? "https" : "http,https");
#else
    // Older curl headers take bit masks in place of protocol names; the choices match the branch
    // above.
    long any = CURLPROTO_HTTP | CURLPROTO_HTTPS;
    set(CURLOPT_PROTOCOLS, !httpsOnly ? any : loopbackHttp ? long{CURLPROTO_HTTP} : long{CURLPROTO_HTTPS});
    set(CURLOPT_REDIR_PROTOCOLS, httpsOnly ? long{CURLPROTO_HTTPS} : any);
#endif
    set(CURLOPT_USERAGENT, "Velmora");
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, &response);
    set(CURLOPT_WRITEFUNCTION, &DropBody);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(CURLOPT_XFERINFODATA, &transfer);
    set(CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = api.easy_perform(c);
    if (code != CURLE_OK) {
        // A redirect may have delivered headers before the failure, and an unanswered response
        // must not carry them.
        response.headers.clear();
        response.error = fmt::format("GET {} failed: {}{}{}", PrintableAddress(url), api.easy_strerror(code),
                                     errorText[0] ? " — " : "", errorText);
        return response;
    }
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    response.answered = true;
    return response;
}

/// On a worker thread: loads libcurl there (the first time, a few milliseconds that would drop a
/// frame on the main thread), checks the address, then asks.
HttpResponse Fetch(CurlLibrary& library, const std::string& url, double timeoutSeconds, bool httpsOnly,
                   const std::atomic<bool>& stopping, const std::atomic<bool>& cancelled) {
    const CurlApi* api = library.Api();
    // A library that did not load also leaves this empty, which is why api is tested again in the
    // next condition.
    std::string refusal = api ? HttpRefusal(url, httpsOnly, *api) : std::string();
    if (api && refusal.empty()) return Perform(*api, url, timeoutSeconds, httpsOnly, stopping, cancelled);
    HttpResponse response;
    response.url = url;
    response.error = api ? fmt::format("GET {} refused: {}", PrintableAddress(url), refusal)
                         : fmt::format("GET {} failed: {}", PrintableAddress(url), library.error());
    if (api) Log::Warning(response.error);  // a library that cannot load said so once already
    return response;
}

/// The current engine's requests: callbacks stay here, on the main thread; workers only ever
/// see the address and hand back a response.
class HttpService {
public:
    // The flag is raised before the joins so that running transfers abort at their next progress
    // call. The joins finish before any member is destroyed, as the workers still use stopping_
    // and the library.
    ~HttpService() {
        stopping_ = true;
        for (Worker& worker : workers_) worker.thread.join();
    }

    Token Start(const std::string& url, Ref<Component> owner, Http::Callback done) {
        Engine& engine = Engine::Current();
        const Settings& settings = Settings::Current();
        // Read on the calling thread and copied into the worker, so a later change of the settings
        // affects only new requests.
        bool httpsOnly = settings.GetBool("httpsOnly");
        double timeout = settings.GetDouble("httpTimeoutSeconds");
        // Shared by the pending entry, the worker and the returned HttpRequest, so each can go
        // away without leaving the others a dead flag.
        Token token = std::make_shared<std::atomic<bool>>(false);
        std::uint64_t id = nextId_++;
        pending_.emplace(id, Pending{std::move(owner), std::move(done), token});
        // Threads that are done get joined when the next request starts, which keeps workers_ from
        // growing with every request.
        ReapFinished();

        // Set as the thread's last step, so a join after seeing it true hardly waits.
        auto finished = std::make_shared<std::atomic<bool>>(false);
        CurlLibrary* library = library_;
        workers_.push_back(Worker{std::thread([this, library, &engine, id, url, timeout, httpsOnly, token, finished] {
                                      HttpResponse response = Fetch(*library, url, timeout, httpsOnly, stopping_, *token);
                                      if (!stopping_) engine.Post([this, id, response] { Deliver(id, response); });
                                      *finished = true;
                                  }),
                                  finished});
        return token;
    }

    // Must come before the first Start(): workers hold a plain pointer to their library, and a
    // second call here destroys the previous one.
    void UseLibrary(std::string file) {
        own_ = std::make_unique<CurlLibrary>(std::move(file));
        library_ = own_.get();
    }

private:
    struct Pending {
        Ref<Component> owner;
        Http::Callback done;
        Token token;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    // The entry leaves the map before the callback runs, so the callback may start new requests
    // and an id cannot be delivered twice. Checking the token here also covers a cancel that came
    // after the transfer had finished.
    void Deliver(std::uint64_t id, const HttpResponse& response) {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;
        Pending pending = std::move(it->second);
        pending_.erase(it);
        if (pending.token->load() || pending.owner.IsDangling() || !pending.done) return;
        Engine::Guard("the HTTP GET callback", [&] { pending.done(response); });
    }

    // Joins only threads that have set their flag, so it does not wait for a transfer. erase
    // returns the next element, hence the step forward only in the other branch.
    void ReapFinished() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (*it->finished) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::unique_ptr<CurlLibrary> own_;  // made before, and so outliving, the workers that use it
    CurlLibrary* library_ = &CurlLibrary::Shared();
    std::atomic<bool> stopping_{false};
    std::vector<Worker> workers_;
    std::map<std::uint64_t, Pending> pending_;
    std::uint64_t nextId_ = 1;
};
}  // namespace

// Only raises the flag: the worker notices at curl's next progress call, and Deliver drops the
// response. A default-constructed request has no token and nothing happens.
void HttpRequest::Cancel() const {
    if (token_) *token_ = true;
}

void Http::UseClientLibrary(std::string file) { Engine::Current().Static<HttpService>().UseLibrary(std::move(file)); }

HttpRequest Http::Get(const std::string& url, Ref<Component> owner, Callback done) {
    return HttpRequest(Engine::Current().Static<HttpService>().Start(url, std::move(owner), std::move(done)));
}

}  // namespace vel
