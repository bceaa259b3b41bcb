#include "platform/http/Http.h"

#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/WebAddress.h"

namespace vel {
namespace {
using Token = std::shared_ptr<std::atomic<bool>>;

// A redirect is followed only a few hops, and (with httpsOnly) only to https.
constexpr long kMaxRedirects = 10;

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

std::size_t DropBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    return (transfer.stopping->load() || transfer.cancelled->load()) ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse Perform(const std::string& url, double timeoutSeconds, bool httpsOnly, const std::atomic<bool>& stopping,
                     const std::atomic<bool>& cancelled) {
    HttpResponse response;
    response.url = url;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = "libcurl could not make a request";
        return response;
    }
    Transfer transfer{&stopping, &cancelled, &response};
    char errorText[CURL_ERROR_SIZE] = {};
    long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000.0));
    bool loopbackHttp = WebAddress::Parse(url).value_or(WebAddress{}).scheme == "http";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
#if LIBCURL_VERSION_NUM >= 0x075500
    // The address was checked before; this keeps redirects to the same rule.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, !httpsOnly ? "http,https" : loopbackHttp ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, httpsOnly ? "https" : "http,https");
#else
    long any = CURLPROTO_HTTP | CURLPROTO_HTTPS;
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, !httpsOnly ? any : loopbackHttp ? long{CURLPROTO_HTTP} : long{CURLPROTO_HTTPS});
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, httpsOnly ? long{CURLPROTO_HTTPS} : any);
#endif
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Velmora");
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DropBody);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        response.headers.clear();
        response.error = fmt::format("GET {} failed: {}{}{}", PrintableAddress(url), curl_easy_strerror(code),
                                     errorText[0] ? " — " : "", errorText);
        return response;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    response.answered = true;
    return response;
}

/// The current engine's requests: callbacks stay here, on the main thread; workers only ever
/// see the address and hand back a response.
class HttpService {
public:
    ~HttpService() {
        stopping_ = true;
        for (Worker& worker : workers_) worker.thread.join();
    }

    Token Start(const std::string& url, Ref<Component> owner, Http::Callback done) {
        Engine& engine = Engine::Current();
        const Settings& settings = Settings::Current();
        bool httpsOnly = settings.GetBool("httpsOnly");
        double timeout = settings.GetDouble("httpTimeoutSeconds");
        Token token = std::make_shared<std::atomic<bool>>(false);
        std::uint64_t id = nextId_++;
        pending_.emplace(id, Pending{std::move(owner), std::move(done), token});
        ReapFinished();

        if (std::string refusal = HttpRefusal(url, httpsOnly); !refusal.empty()) {
            HttpResponse response;
            response.url = url;
            response.error = fmt::format("GET {} refused: {}", PrintableAddress(url), refusal);
            Log::Warning(response.error);
            engine.Post([this, id, response] { Deliver(id, response); });
            return token;
        }
        InitCurlOnce();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back(Worker{std::thread([this, &engine, id, url, timeout, httpsOnly, token, finished] {
                                      HttpResponse response = Perform(url, timeout, httpsOnly, stopping_, *token);
                                      if (!stopping_) engine.Post([this, id, response] { Deliver(id, response); });
                                      *finished = true;
                                  }),
                                  finished});
        return token;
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

    void Deliver(std::uint64_t id, const HttpResponse& response) {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;
        Pending pending = std::move(it->second);
        pending_.erase(it);
        if (pending.token->load() || pending.owner.IsDangling() || !pending.done) return;
        Engine::Guard("the HTTP GET callback", [&] { pending.done(response); });
    }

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

    std::atomic<bool> stopping_{false};
    std::vector<Worker> workers_;
    std::map<std::uint64_t, Pending> pending_;
    std::uint64_t nextId_ = 1;
};
}  // namespace

void HttpRequest::Cancel() const {
    if (token_) *token_ = true;
}

HttpRequest Http::Get(const std::string& url, Ref<Component> owner, Callback done) {
    return HttpRequest(Engine::Current().Static<HttpService>().Start(url, std::move(owner), std::move(done)));
}

}  // namespace vel
