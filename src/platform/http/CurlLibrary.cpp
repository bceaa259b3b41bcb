/*
 * Opens libcurl at run time and hands out its functions as one table. Api() runs Load() a single
 * time per object; Load() resolves the symbols, runs curl_global_init and fills api_ only after
 * both succeeded. A failure leaves api_ null and the reason in error_, so later calls return null
 * without another attempt.
 */
#include "platform/http/CurlLibrary.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace vel {

CurlLibrary& CurlLibrary::Shared() {
    static CurlLibrary library;  // a process-wide handle, like the library it stands for
    return library;
}

const CurlApi* CurlLibrary::Api() {
    // Threads that arrive while another one is loading wait here, so each of them then reads a
    // finished api_ and error_.
    std::call_once(once_, [this] { Load(); });
    return api_.get();
}

void CurlLibrary::Load() {
    SharedLibrary library(file_);
    auto api = std::make_unique<CurlApi>();
    library.Resolve("curl_global_init", api->global_init)
        .Resolve("curl_easy_init", api->easy_init)
        .Resolve("curl_easy_cleanup", api->easy_cleanup)
        .Resolve("curl_easy_setopt", api->easy_setopt)
        .Resolve("curl_easy_perform", api->easy_perform)
        .Resolve("curl_easy_getinfo", api->easy_getinfo)
        .Resolve("curl_easy_strerror", api->easy_strerror)
        .Resolve("curl_url", api->url)
        .Resolve("curl_url_cleanup", api->url_cleanup)
        .Resolve("curl_url_set", api->url_set)
        .Resolve("curl_url_get", api->url_get)
        .Resolve("curl_free", api->free);
    if (!library.ok()) {
        error_ = "the HTTP client library " + library.error();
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
