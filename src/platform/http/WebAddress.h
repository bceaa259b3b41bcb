#pragma once
// Web addresses as the network code sees them: scheme and host, parsed the way libcurl connects.
#include <optional>
#include <string>
#include <string_view>

namespace vel {

struct CurlApi;

struct WebAddress {
    std::string scheme;  ///< lower case: "https", "http", "file"...
    std::string host;    ///< without brackets for IPv6
    /// The parsed address, or nothing when it is not an absolute address with a host.
    /// Nothing, too, when libcurl cannot be loaded (said once in the log).
    static std::optional<WebAddress> Parse(std::string_view text);
    static std::optional<WebAddress> Parse(std::string_view text, const CurlApi& curl);
    /// 127.0.0.0/8, ::1 and "localhost": the only hosts plain http may reach when https is required.
    bool IsLoopback() const;
};

/// Why `address` may not be fetched with the given rule, or empty when it may.
std::string HttpRefusal(std::string_view address, bool httpsOnly);
std::string HttpRefusal(std::string_view address, bool httpsOnly, const CurlApi& curl);

/// The address with control and non-ASCII bytes escaped, safe to put in a log line.
std::string PrintableAddress(std::string_view address);

}  // namespace vel
