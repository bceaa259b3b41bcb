#pragma once
// Reads the analytics sink back: a session's events with their typed parameters and its user
// properties, in the order they were logged. For tests and developer tools; it opens the file
// read-only and never changes it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"

struct sqlite3;

namespace vel {

struct AnalyticsEventRow {
    std::int64_t id = 0;
    std::string sessionId;
    std::string timeUtc;
    std::string name;
    std::vector<AnalyticsParameter> parameters;  ///< in the order they were given

    /// The value of the parameter `name`, or null.
    const AnalyticsValue* Parameter(std::string_view name) const;
};

struct AnalyticsPropertyRow {
    std::int64_t id = 0;
    std::string sessionId;
    std::string timeUtc;
    std::string name;
    std::string value;
};

/// One cell of a raw query, in SQLite's own type.
using AnalyticsCell = std::variant<std::monostate, std::int64_t, double, std::string>;

class AnalyticsLog {
public:
    /// Opens the sink file read-only; throws std::runtime_error naming the file when it cannot.
    explicit AnalyticsLog(const std::filesystem::path& file);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    /// Every session of the file, oldest first.
    std::vector<std::string> Sessions() const;
    /// The session's events in logged order; with `name`, only those of that name.
    std::vector<AnalyticsEventRow> Events(std::string_view sessionId, std::string_view name = {}) const;
    std::vector<AnalyticsPropertyRow> UserProperties(std::string_view sessionId, std::string_view name = {}) const;

    /// Any read-only SQL on the file (for example json_type() over `parameters`), with `?N`
    /// bound to `bindings`. Throws std::runtime_error with SQLite's message on failure.
    std::vector<std::vector<AnalyticsCell>> Query(std::string_view sql,
                                                  const std::vector<AnalyticsCell>& bindings = {}) const;

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace vel
