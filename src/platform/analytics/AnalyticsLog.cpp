/*
 * Reads the analytics database through one read-only SQLite connection that lives as long as the
 * object. Sessions, Events and UserProperties are fixed statements run by Query, which returns all
 * rows as typed cells held in memory. The three then turn cells into strings, numbers and row
 * structs, and Events also parses the JSON in its last column. SQL failures and malformed
 * parameters surface as std::runtime_error with the file's path in the message.
 */
#include "platform/analytics/AnalyticsLog.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace vel {
namespace {

// Copies the cell out, because SQLite's text pointer is good only until the next step or finalize.
// The type is asked for first, since reading a column as another type may convert it.
AnalyticsCell ReadCell(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt, column);
        case SQLITE_NULL: return std::monostate{};
        default: {
            // Text and blobs both end here. The byte count is taken after sqlite3_column_text so
            // that it describes the converted text, and it keeps embedded zero bytes that a plain
            // C string would lose.
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        }
    }
}

// Picks the bind call by the kind the variant holds and returns SQLite's result code for the
// caller to check.
int Bind(sqlite3_stmt* stmt, int index, const AnalyticsCell& cell) {
    struct Binder {
        sqlite3_stmt* stmt;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(stmt, index); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(stmt, index, v); }
        int operator()(double v) const { return sqlite3_bind_double(stmt, index, v); }
        int operator()(const std::string& s) const {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement doesn't depend on
            // the lifetime of the cell's string.
            return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    };
    return std::visit(Binder{stmt, index}, cell);
}

// Gives a reference into the cell, or to a static empty string when the cell holds no text. The
// static keeps that second reference valid after the return.
const std::string& Text(const AnalyticsCell& cell) {
    static const std::string empty;
    auto* text = std::get_if<std::string>(&cell);
    return text ? *text : empty;
}

// There is no conversion: a NULL, a double or a text such as "12" gives 0.
std::int64_t Integer(const AnalyticsCell& cell) {
    auto* v = std::get_if<std::int64_t>(&cell);
    return v ? *v : 0;
}

// Rebuilds the typed parameters from one row's JSON object. The ordered JSON type keeps the stored
// order, which the plain one would replace with sorted names. Booleans, nulls, arrays and nested
// objects have no AnalyticsValue kind and raise an error.
std::vector<AnalyticsParameter> ParseParameters(const std::string& json, const std::filesystem::path& file,
                                                std::int64_t rowId) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error(fmt::format("{}: events row {}: parameters {}", file.string(), rowId, why));
    };
    // With exceptions switched off, bad JSON comes back as a discarded value, so the error raised
    // can name the file and row.
    auto object = nlohmann::ordered_json::parse(json, nullptr, false);
    if (object.is_discarded()) throw fail("are not JSON");
    if (!object.is_object()) throw fail("are not a JSON object");
    std::vector<AnalyticsParameter> out;
    for (const auto& [name, value] : object.items()) {
        // The parser marks non-negative integers as unsigned, and is_number_integer is true for
        // those as well, hence the extra test. So -5 takes the signed branch and 5 the unsigned
        // one, while 9223372036854775808 is one past INT64_MAX and ends in the error.
        if (value.is_string()) out.emplace_back(name, value.get<std::string>());
        else if (value.is_number_integer() && !value.is_number_unsigned()) out.emplace_back(name, value.get<std::int64_t>());
        else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT64_MAX)
            out.emplace_back(name, static_cast<std::int64_t>(value.get<std::uint64_t>()));
        else if (value.is_number_float()) out.emplace_back(name, value.get<double>());
        else throw fail(fmt::format("have \"{}\" of an unknown kind: {}", name, value.dump()));
    }
    return out;
}

}  // namespace

const AnalyticsValue* AnalyticsEventRow::Parameter(std::string_view wanted) const {
    for (const auto& p : parameters)
        if (p.name == wanted) return &p.value;
    return nullptr;
}

AnalyticsLog::AnalyticsLog(const std::filesystem::path& file) : file_(file) {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is copied before
        // the close frees it, and the close is needed here because the destructor doesn't run for
        // a constructor that throws.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("{}: cannot open the analytics log: {}", file_.string(), why));
    }
    // Lets a query wait up to 5000 ms for another connection's lock before it fails as busy.
    sqlite3_busy_timeout(db_, 5000);
}

AnalyticsLog::~AnalyticsLog() { sqlite3_close(db_); }

std::vector<std::vector<AnalyticsCell>> AnalyticsLog::Query(std::string_view sql,
                                                            const std::vector<AnalyticsCell>& bindings) const {
    sqlite3_stmt* stmt = nullptr;
    // Builds the message before finalizing, because finalizing can alter the connection's last
    // error. It also releases the statement on each path that throws through it; finalizing a null
    // statement after a failed prepare does nothing.
    auto fail = [&](const char* what) {
        std::string message = fmt::format("{}: {} \"{}\" failed: {}", file_.string(), what, sql, sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return std::runtime_error(message);
    };
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw fail("preparing");
    // SQLite numbers its parameters from 1, so bindings[0] fills ?1.
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (Bind(stmt, static_cast<int>(i + 1), bindings[i]) != SQLITE_OK) throw fail("binding");
    std::vector<std::vector<AnalyticsCell>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) row.push_back(ReadCell(stmt, c));
    }
    // The loop ends on anything but a row; only SQLITE_DONE means the result is complete, so rows
    // gathered before an error are not returned.
    if (rc != SQLITE_DONE) throw fail("running");
    sqlite3_finalize(stmt);
    return rows;
}

std::vector<std::string> AnalyticsLog::Sessions() const {
    std::vector<std::string> out;
    for (const auto& row : Query("SELECT session_id FROM sessions ORDER BY rowid")) out.push_back(Text(row[0]));
    return out;
}

std::vector<AnalyticsEventRow> AnalyticsLog::Events(std::string_view sessionId, std::string_view name) const {
    // An empty name is bound as NULL, which makes "?2 IS NULL" true and lets every event of the
    // session through. Otherwise only the comparison with ?2 can match.
    auto rows = Query("SELECT id, session_id, time_utc, name, parameters FROM events"
                      " WHERE session_id = ?1 AND (?2 IS NULL OR name = ?2) ORDER BY id",
                      {std::string(sessionId), name.empty() ? AnalyticsCell{} : AnalyticsCell{std::string(name)}});
    std::vector<AnalyticsEventRow> out;
    for (const auto& row : rows) {
        // Cells are taken by position, so this must change together with the column list of the
        // SELECT.
        AnalyticsEventRow event{Integer(row[0]), Text(row[1]), Text(row[2]), Text(row[3]), {}};
        // One row with malformed parameters throws and fails the whole call, rather than being
        // left out of the result.
        event.parameters = ParseParameters(Text(row[4]), file_, event.id);
        out.push_back(std::move(event));
    }
    return out;
}

std::vector<AnalyticsPropertyRow> AnalyticsLog::UserProperties(std::string_view sessionId, std::string_view name) const {
    // Uses the same optional name filter as Events. The value is read as text only, so a cell of
    // another type would come back empty.
    auto rows = Query("SELECT id, session_id, time_utc, name, value FROM user_properties"
                      " WHERE session_id = ?1 AND (?2 IS NULL OR name = ?2) ORDER BY id",
                      {std::string(sessionId), name.empty() ? AnalyticsCell{} : AnalyticsCell{std::string(name)}});
    std::vector<AnalyticsPropertyRow> out;
    for (const auto& row : rows) out.push_back({Integer(row[0]), Text(row[1]), Text(row[2]), Text(row[3]), Text(row[4])});
    return out;
}

}  // namespace vel
