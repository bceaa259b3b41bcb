#pragma once
// The SQLite file that stands in for the analytics service: every event and user property of a
// session is appended and committed as it is logged, so that a developer (or a test) can read a
// run with `sqlite3 analytics.sqlite`. Engine-internal: the game talks to AnalyticsSdk.
//
// Tables (rows in the order logged; `id` grows across sessions):
//   sessions        (session_id, started_utc)
//   events          (id, session_id, time_utc, name, parameters)  parameters: a JSON object whose
//                   values keep their kind: {"level":"05","coins":50,"ratio":0.5}
//   user_properties (id, session_id, time_utc, name, value)
// Times are UTC, ISO 8601 with milliseconds ("2024-05-01T12:34:56.789Z").
//
// The file runs in WAL mode with synchronous=NORMAL: a committed row survives the game being
// killed; only a power cut can lose the last rows, which is acceptable for analytics (the
// player's progress lives in the preference stores, which sync fully).
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vel {

inline constexpr std::string_view kAnalyticsFileName = "analytics.sqlite";

/// `<dataFolder>/analytics.sqlite`.
std::filesystem::path AnalyticsFilePath(const std::filesystem::path& dataFolder);

/// Thread-safe: rows may be appended from any thread; each append is one committed transaction.
class AnalyticsSink {
public:
    /// Opens (or creates) the file and records the session. A file that cannot be opened is
    /// logged once; every later append then fails quietly, and the game runs on.
    AnalyticsSink(std::filesystem::path file, std::string sessionId);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return file_; }
    const std::string& SessionId() const { return sessionId_; }

    /// `parametersJson` is the JSON object text of the parameters. False (and an error line
    /// naming the file) when the row could not be committed.
    bool AppendEvent(std::string_view name, std::string_view parametersJson);
    bool AppendUserProperty(std::string_view name, std::string_view value);

private:
    bool Open();
    bool Exec(const char* sql);
    bool Append(sqlite3_stmt* stmt, std::string_view what, std::string_view name, std::string_view payload);
    void Close();

    std::filesystem::path file_;
    std::string sessionId_;
    std::mutex mutex_;  // one connection, shared by every logging thread
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    sqlite3_stmt* insertProperty_ = nullptr;
};

/// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string AnalyticsTimeNow();

}  // namespace vel
