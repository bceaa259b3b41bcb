/*
 * Parses web addresses with libcurl's own URL parser and decides which of them may be fetched.
 * HttpRefusal builds on WebAddress::Parse and IsLoopback and returns its reason as text, empty
 * when the address is allowed. The overloads without a CurlApi load the shared library if needed
 * and forward to those that take one. Using curl's parser keeps the check in line with how curl
 * reads the same text.
 */
#include "platform/http/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <fmt/format.h>

#include "platform/http/CurlLibrary.h"

namespace vel {
namespace {
std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7f can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The string from curl_url_get belongs to the caller, so it is copied and released with curl's own
// free.
std::optional<std::string> Part(const CurlApi& curl, CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl.url_get(url, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl.free(value);
    return out;
}
}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view text) {
    const CurlApi* curl = CurlLibrary::Shared().Api();
    if (!curl) return std::nullopt;
    return Parse(text, *curl);
}

std::optional<WebAddress> WebAddress::Parse(std::string_view text, const CurlApi& curl) {
    // An embedded NUL would cut the address short for curl but not for us.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // curl reads "https:///host" as "https://host"; an address must name its host itself.
    auto slashes = text.find("://");
    // slashes + 3 is at most text.size(), so substr cannot throw.
    if (slashes == std::string_view::npos || text.substr(slashes + 3, 1) == "/") return std::nullopt;
    std::unique_ptr<CURLU, decltype(curl.url_cleanup)> url(curl.url(), curl.url_cleanup);
    if (!url) return std::nullopt;
    // Without a guessed scheme: "example.com" is not an address.
    if (curl.url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    auto scheme = Part(curl, url.get(), CURLUPART_SCHEME);
    auto host = Part(curl, url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    WebAddress out{Lower(*scheme), Lower(*host)};
    // "[::1]" becomes "::1", the form IsLoopback compares with.
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    return out;
}

bool WebAddress::IsLoopback() const {
    if (host == "localhost" || host == "::1") return true;
    // A dotted IPv4 address in 127.0.0.0/8; curl has already normalised the form.
    if (host.rfind("127.", 0) != 0) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

std::string HttpRefusal(std::string_view address, bool httpsOnly) {
    const CurlApi* curl = CurlLibrary::Shared().Api();
    if (!curl) return CurlLibrary::Shared().error();
    return HttpRefusal(address, httpsOnly, *curl);
}

std::string HttpRefusal(std::string_view address, bool httpsOnly, const CurlApi& curl) {
    auto parsed = WebAddress::Parse(address, curl);
    if (!parsed) return "not an absolute web address";
    if (parsed->scheme == "https") return {};
    if (parsed->scheme != "http") return fmt::format("the scheme \"{}\" is not http or https", parsed->scheme);
    if (!httpsOnly) return {};
    if (parsed->IsLoopback()) return {};
    return "plain http is only allowed to this machine (https is required)";
}

std::string PrintableAddress(std::string_view address) {
    std::string out;
    for (unsigned char c : address) {
        // The backslash is escaped too, so that an escape in the output cannot be mistaken for the
        // same characters in the address: a newline gives \x0a, a backslash \x5c.
        if (c >= 0x20 && c < 0x7f && c != '\\') out += static_cast<char>(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    return out;
}

}  // namespace vel
