#pragma once
// Asynchronous HTTP GET: the request runs on a worker thread (libcurl) and its response is
// handed to the main thread at the next frame's MainThreadWork. The "httpTimeoutSeconds" and
// "httpsOnly" settings apply; a refused address fails the same way, on a later frame, and so does
// every request when libcurl cannot be loaded. The first request loads it on its worker thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/http/HttpResponse.h"

namespace vel {

/// A request in flight. Cancel() makes sure its callback never runs.
class HttpRequest {
public:
    HttpRequest() = default;
    void Cancel() const;
    bool cancelled() const { return token_ && token_->load(); }

private:
    friend class Http;
    explicit HttpRequest(std::shared_ptr<std::atomic<bool>> token) : token_(std::move(token)) {}
    std::shared_ptr<std::atomic<bool>> token_;
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    /// GET `url`; `done` runs once on the main thread unless `owner` (when one is given) has been
    /// destroyed by then or the request was cancelled. The body is read and dropped.
    static HttpRequest Get(const std::string& url, Ref<Component> owner, Callback done);
    static HttpRequest Get(const std::string& url, Callback done) { return Get(url, nullptr, std::move(done)); }
    /// The current engine's requests load libcurl from `file` instead of the system's copy, which
    /// is otherwise loaded by the first request or address check. For tests of a library that is missing;
    /// call it before the first request.
    static void UseClientLibrary(std::string file);
};

}  // namespace vel
