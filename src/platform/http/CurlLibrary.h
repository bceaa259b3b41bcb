#pragma once
// libcurl, opened with dlopen on first use: starting the game then maps neither it nor the TLS,
// LDAP, SSH and Kerberos libraries it pulls in (a quarter of the shared objects the executable
// mapped when it was linked in). Only the http folder includes this header.
#include <memory>
#include <mutex>
#include <string>

#include <curl/curl.h>

namespace vel {

/// The libcurl functions the engine calls, resolved from one loaded copy of the library. The
/// types come from the header, so a renamed or retyped function fails to compile here.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_free) free = nullptr;
};

/// One file libcurl is loaded from. Nothing is loaded until Api() is first called; once loaded,
/// the library stays for the life of the process (libcurl and its TLS stack cannot be unloaded
/// safely), so a second CurlLibrary of the same file shares it.
class CurlLibrary {
public:
    static constexpr const char* kDefaultFile = "libcurl.so.4";

    explicit CurlLibrary(std::string file = kDefaultFile) : file_(std::move(file)) {}
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    /// The functions, loading the library and running curl_global_init on the first call; null
    /// when it cannot be loaded, with error() naming the file and the reason (said once in the
    /// log). Thread-safe.
    const CurlApi* Api();
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    /// The process's copy of the default file, shared by every engine.
    static CurlLibrary& Shared();

private:
    void Load();

    std::string file_;
    std::once_flag once_;
    std::unique_ptr<CurlApi> api_;
    std::string error_;
};

}  // namespace vel
