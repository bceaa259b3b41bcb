/*
 * Stores a run's events and user properties in a SQLite file, one committed row per call.
 * Construction opens the connection, creates the tables, inserts the session row and prepares the
 * two insert statements. If any of that fails, everything is closed again and db_ stays null. The
 * append calls take the mutex and run one of the prepared statements through the shared Append,
 * which gives up at once on a null db_.
 */
#include "platform/analytics/AnalyticsSink.h"

#include <chrono>
#include <ctime>

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace vel {
namespace {

// This runs on each start. IF NOT EXISTS leaves the tables of earlier runs as they are, so a
// column changed here does not reach an existing file.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sessions ("
    " session_id TEXT PRIMARY KEY NOT NULL, started_utc TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, session_id TEXT NOT NULL, time_utc TEXT NOT NULL,"
    " name TEXT NOT NULL, parameters TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS user_properties ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, session_id TEXT NOT NULL, time_utc TEXT NOT NULL,"
    " name TEXT NOT NULL, value TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_by_session ON events (session_id, id);"
    "CREATE INDEX IF NOT EXISTS user_properties_by_session ON user_properties (session_id, id);";

// SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call. The length
// is passed because a string_view need not end in a null byte.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

std::filesystem::path AnalyticsFilePath(const std::filesystem::path& dataFolder) {
    return dataFolder / kAnalyticsFileName;
}

std::string AnalyticsTimeNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    // The remainder is the part within the second: 1714566896789 ms leaves 789. The {:03} below
    // pads 7 to "007", and this fixed width lets the times sort as text.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, ms);
}

AnalyticsSink::AnalyticsSink(std::filesystem::path file, std::string sessionId)
    : file_(std::move(file)), sessionId_(std::move(sessionId)) {
    if (Open()) return;
    // A failed open normally still leaves a handle that carries the error, so the message has to
    // be read before Close() gives the handle up.
    Log::Errorf("analytics: cannot open {}: {}; events of this run are not stored", file_.string(),
                db_ ? sqlite3_errmsg(db_) : "out of memory");
    Close();
}

AnalyticsSink::~AnalyticsSink() { Close(); }

// A false return can leave the connection or a statement behind; the constructor clears them with
// Close().
bool AnalyticsSink::Open() {
    std::error_code ec;
    // The error is not checked here: if the folder is missing, the open below fails and is
    // reported.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_extended_result_codes(db_, 1);
    // Another run (or the developer's sqlite3) may hold the file for a moment.
    sqlite3_busy_timeout(db_, 5000);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) return false;

    sqlite3_stmt* session = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO sessions (session_id, started_utc) VALUES (?1, ?2)", -1, &session,
                           nullptr) != SQLITE_OK)
        return false;
    std::string started = AnalyticsTimeNow();
    // session_id is the primary key, so an id already in the file fails this step and the sink
    // stays closed.
    bool ok = BindText(session, 1, sessionId_) == SQLITE_OK && BindText(session, 2, started) == SQLITE_OK &&
              sqlite3_step(session) == SQLITE_DONE;
    sqlite3_finalize(session);
    if (!ok) return false;

    return sqlite3_prepare_v2(db_,
                              "INSERT INTO events (session_id, time_utc, name, parameters) VALUES (?1, ?2, ?3, ?4)",
                              -1, &insertEvent_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO user_properties (session_id, time_utc, name, value) VALUES (?1, ?2, ?3, ?4)",
                              -1, &insertProperty_, nullptr) == SQLITE_OK;
}

// Statements go before the connection, because sqlite3_close refuses while one is still alive. The
// nulls let the destructor call this again after a failed open.
void AnalyticsSink::Close() {
    sqlite3_finalize(insertEvent_);  // harmless on null
    sqlite3_finalize(insertProperty_);
    insertEvent_ = insertProperty_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool AnalyticsSink::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool AnalyticsSink::AppendEvent(std::string_view name, std::string_view parametersJson) {
    std::lock_guard lock(mutex_);
    return Append(insertEvent_, "event", name, parametersJson);
}

bool AnalyticsSink::AppendUserProperty(std::string_view name, std::string_view value) {
    std::lock_guard lock(mutex_);
    return Append(insertProperty_, "user property", name, value);
}

// The caller must hold mutex_, since the statement and its bindings are shared by all threads.
bool AnalyticsSink::Append(sqlite3_stmt* stmt, std::string_view what, std::string_view name,
                           std::string_view payload) {
    if (!db_) return false;
    // Stamped under the lock, so that the times follow the row ids (while the wall clock does).
    std::string time = AnalyticsTimeNow();
    bool ok = BindText(stmt, 1, sessionId_) == SQLITE_OK && BindText(stmt, 2, time) == SQLITE_OK &&
              BindText(stmt, 3, name) == SQLITE_OK && BindText(stmt, 4, payload) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) Log::Errorf("analytics: {} \"{}\" not stored in {}: {}", what, name, file_.string(), sqlite3_errmsg(db_));
    // Done after a failure too: without the reset the next append could not bind to this
    // statement. A reset keeps the bindings, so they are cleared separately.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

}  // namespace vel
