#pragma once
// What an HTTP request found: an answer with its status and headers, or why there was none.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel {

struct HttpResponse {
    std::string url;
    /// True when a server answered, whatever its status; false for a network-level failure
    /// (refused address, no connection, time-out, bad certificate).
    bool answered = false;
    long status = 0;
    std::string error;  ///< why nothing was answered; empty when answered
    /// Headers of the last response (after redirects), in the order received.
    std::vector<std::pair<std::string, std::string>> headers;

    /// The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
    bool IsHttpError() const { return answered && status >= 400; }
};

}  // namespace vel
