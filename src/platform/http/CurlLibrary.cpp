#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace vel {
namespace {

template <class Fn> bool Resolve(void* handle, const char* name, Fn& out, std::string& missing) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        if (missing.empty()) missing = name;
        return false;
    }
    out = reinterpret_cast<Fn>(symbol);
    return true;
}

}  // namespace

CurlLibrary& CurlLibrary::Shared() {
    static CurlLibrary library;  // a process-wide handle, like the library it stands for
    return library;
}

const CurlApi* CurlLibrary::Api() {
    std::call_once(once_, [this] { Load(); });
    return api_.get();
}

void CurlLibrary::Load() {
    // Never unloaded: libcurl's TLS back end registers exit handlers inside itself.
    void* handle = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        error_ = fmt::format("the HTTP client library {} cannot be loaded: {}", file_, why ? why : "unknown reason");
        Log::Error(error_);
        return;
    }
    auto api = std::make_unique<CurlApi>();
    std::string missing;
    bool all = Resolve(handle, "curl_global_init", api->global_init, missing) &
               Resolve(handle, "curl_easy_init", api->easy_init, missing) &
               Resolve(handle, "curl_easy_cleanup", api->easy_cleanup, missing) &
               Resolve(handle, "curl_easy_setopt", api->easy_setopt, missing) &
               Resolve(handle, "curl_easy_perform", api->easy_perform, missing) &
               Resolve(handle, "curl_easy_getinfo", api->easy_getinfo, missing) &
               Resolve(handle, "curl_easy_strerror", api->easy_strerror, missing) &
               Resolve(handle, "curl_url", api->url, missing) &
               Resolve(handle, "curl_url_cleanup", api->url_cleanup, missing) &
               Resolve(handle, "curl_url_set", api->url_set, missing) &
               Resolve(handle, "curl_url_get", api->url_get, missing) &
               Resolve(handle, "curl_free", api->free, missing);
    if (!all) {
        error_ = fmt::format("the HTTP client library {} lacks {}", file_, missing);
        Log::Error(error_);
        return;
    }
    if (CURLcode code = api->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error_ = fmt::format("the HTTP client library {} does not start: {}", file_, api->easy_strerror(code));
        Log::Error(error_);
        return;
    }
    api_ = std::move(api);
}

}  // namespace vel
