/*
 * Keeps a key-value table in memory in front of one SQLite file. Opening reads all rows into
 * saved_; Set, Delete and DeleteAll just record changes in pending_ and clearPending_, and Find
 * and Keys lay those over saved_. Save and SaveOne hand changes to Commit, which writes them in
 * one transaction, and they update saved_ after the commit has succeeded, so a failed save loses
 * nothing. A file that cannot be opened leaves db_ null, and Commit tries again through TryOpen. A
 * damaged file is moved aside before a new one is started.
 */
#include "platform/prefs/PrefTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/UtcStamp.h"

namespace vel {
namespace {

// Owns a prepared statement for the length of one call.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which callers test through operator bool; the reason
    // stays with the connection.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalising null does nothing. Statements must be gone before Close, since sqlite3_close
    // refuses a connection that still has one.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

PrefCell ReadCell(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return PrefCell{static_cast<std::int64_t>(sqlite3_column_int64(stmt, column))};
        case SQLITE_FLOAT: return PrefCell{sqlite3_column_double(stmt, column)};
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            // The text is fetched before its byte count, so that the count is that of the UTF-8
            // form; taking the length from it also keeps zero bytes inside a text.
            return PrefCell{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))};
        }
        case SQLITE_BLOB: {
            auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
            return PrefCell{PrefBytes(data, data + sqlite3_column_bytes(stmt, column))};
        }
        default: return PrefCell{};  // NULL
    }
}

// Picks the bind call by the type the variant holds, which decides the column type of the stored
// value. Returns SQLite's result code.
int BindCell(sqlite3_stmt* stmt, int index, const PrefCell& cell) {
    struct Binder {
        sqlite3_stmt* stmt;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(stmt, index); }
        int operator()(const std::string& s) const {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not depend on
            // how long the cell lives.
            return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(stmt, index, v); }
        int operator()(double v) const { return sqlite3_bind_double(stmt, index, v); }
        int operator()(const PrefBytes& b) const {
            // A zero-length blob still has to be a blob, not NULL.
            return b.empty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                             : sqlite3_bind_blob64(stmt, index, b.data(), b.size(), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{stmt, index}, cell);
}

// A store that says "not a database" or "corrupt" is damaged; anything else may pass (a lock
// held past the time-out, a full disk, a permission).
bool IsDamage(int rc) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

PrefTable::PrefTable(std::string path, PrefTableOptions options) : path_(std::move(path)), options_(options) {
    TryOpen();
}

PrefTable::~PrefTable() { Close(); }

void PrefTable::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool PrefTable::TryOpen() {
    if (db_) return true;
    return Open() == OpenResult::Open;
}

// Makes at most two attempts: a damaged file is closed, moved aside and replaced by a new one. On
// any result but Open, db_ is null and saved_ empty afterwards, so IsOpen tells the outcome.
PrefTable::OpenResult PrefTable::Open() {
    std::error_code error;
    // Must be asked before OpenOnce, because SQLITE_OPEN_CREATE can make the file and it would
    // then seem to have been there already.
    const bool existed = std::filesystem::exists(path_, error);
    OpenResult result = OpenOnce(existed);
    if (result == OpenResult::Damaged) {
        Close();
        MoveAside();
        // If the damaged file could not be moved it is still at path_, and a second attempt would
        // create a table in it.
        result = damagedAside_.empty() ? OpenResult::Unavailable : OpenOnce(false);
    }
    if (result != OpenResult::Open) {
        // Logged before Close, while the connection still holds the error text.
        Fail("opening");
        Close();
        saved_.clear();
        // An empty file this attempt made holds nothing; left behind it would read as damaged.
        if (!existed && std::filesystem::file_size(path_, error) == 0 && !error) std::filesystem::remove(path_, error);
    }
    return result;
}

// Opens the connection, sets its limits, makes sure the table is there and loads it. May leave db_
// set on failure; Open closes it.
PrefTable::OpenResult PrefTable::OpenOnce(bool existed) {
    saved_.clear();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    sqlite3_extended_result_codes(db_, 1);
    // SQLite takes whole milliseconds: 0.25 seconds becomes 250.
    sqlite3_busy_timeout(db_, static_cast<int>(std::lround(options_.busyTimeoutSeconds * 1000)));
    auto failed = [this] { return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unavailable; };
    // A save that returned true must survive a power cut: full sync on every commit.
    if (!Exec("PRAGMA synchronous=FULL")) return failed();
    if (options_.maxPages > 0) {
        std::string limit = "PRAGMA max_page_count=" + std::to_string(options_.maxPages);
        if (!Exec(limit.c_str())) return failed();
    }
    // The check has to come before CREATE TABLE, which would add an empty table and hide that the
    // old one is gone.
    if (existed) {
        // A file of ours always has the table: one without it was cut or replaced.
        Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (!tables) return failed();
        int step = sqlite3_step(tables.get());
        if (step != SQLITE_ROW) return failed();
        if (sqlite3_column_int(tables.get(), 0) == 0) {
            Log::Errorf("prefs: {} exists but holds no preference table", path_);
            return OpenResult::Damaged;
        }
    }
    // No declared type on `value`: SQLite keeps each value in the type it was written with.
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"))
        return failed();
    return Load();
}

// Copies all rows into saved_. The loop ends on any code but a row, and SQLITE_DONE alone means
// that everything was read; a partly filled saved_ is cleared by Open.
PrefTable::OpenResult PrefTable::Load() {
    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select) return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unavailable;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        saved_.emplace(key ? key : "", ReadCell(select.get(), 1));
    }
    if (rc == SQLITE_DONE) return OpenResult::Open;
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
}

// Sets damagedAside_ just when the rename worked.
void PrefTable::MoveAside() {
    // Every damaged copy is kept: a later damage gets a name of its own.
    std::string base = path_ + ".damaged-" + UtcStamp(), aside = base;
    std::error_code error;
    // A second damaged file with the same stamp gets the suffix "-2", the next one "-3".
    for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(path_, aside, error);
    if (error) {
        Log::Errorf("prefs: {} is damaged and could not be moved aside ({}); it is left as it is and not written",
                    path_, error.message());
        return;
    }
    // A journal beside it belongs to the damaged file, never to the new one.
    std::filesystem::rename(path_ + "-journal", aside + "-journal", error);
    damagedAside_ = aside;
    Log::Errorf("prefs: {} is damaged; it is kept as {} and a new store is started", path_, aside);
}

// With a and c saved, b set and c deleted but not yet saved, the result is a and b: c is skipped
// in saved_ because it is pending, and skipped in pending_ because it has no value.
std::vector<std::string> PrefTable::Keys() const {
    std::vector<std::string> keys;
    if (!clearPending_)
        for (const auto& [key, value] : saved_)
            if (!pending_.count(key)) keys.push_back(key);
    for (const auto& [key, value] : pending_)
        if (value) keys.push_back(key);
    // The two loops each add an ordered run, but the runs can interleave.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The order of the lookups matters: a pending change wins over a pending DeleteAll, which hides
// all of saved_. The pointer leads into the table's own maps, so use it before the key is changed
// or saved.
const PrefCell* PrefTable::Find(const std::string& key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second ? &*it->second : nullptr;
    if (clearPending_) return nullptr;
    auto it = saved_.find(key);
    return it == saved_.end() ? nullptr : &it->second;
}

void PrefTable::Set(const std::string& key, PrefCell value) { pending_[key] = std::move(value); }

// The empty entry is needed even though nothing is stored in it: it hides the saved row from Find
// and tells Commit to delete it.
void PrefTable::Delete(const std::string& key) { pending_[key] = std::nullopt; }

// Changes made earlier are dropped as they would be wiped anyway. Those made afterwards survive,
// since Commit empties the table before it writes them.
void PrefTable::DeleteAll() {
    pending_.clear();
    clearPending_ = true;
}

bool PrefTable::Save() {
    if (pending_.empty() && !clearPending_) return true;
    if (!Commit(pending_, clearPending_)) return false;
    if (clearPending_) saved_.clear();
    for (auto& [key, value] : pending_) {
        // Moving out of pending_ is fine here, as the commit is done and the map is cleared next.
        if (value) saved_.insert_or_assign(key, std::move(*value));
        else saved_.erase(key);
    }
    pending_.clear();
    clearPending_ = false;
    return true;
}

// A key with no pending change counts as saved. The commit never clears the table first, even when
// a DeleteAll is waiting.
bool PrefTable::SaveOne(const std::string& key) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return true;
    if (!Commit(Changes{{key, it->second}}, false)) return false;
    if (it->second) saved_.insert_or_assign(key, *it->second);
    else saved_.erase(key);
    // A pending DeleteAll would wipe the row at the next save: keep the change to write it again.
    if (!clearPending_) pending_.erase(it);
    return true;
}

// Each step runs only if the ones before it succeeded, so COMMIT is not reached after a failed
// write. Neither pending_ nor clearPending_ is touched here; the callers settle them on success.
bool PrefTable::Commit(const Changes& changes, bool clearFirst) {
    if (!TryOpen()) {
        Log::Errorf("prefs: cannot save {}: the store could not be opened", path_);
        return false;
    }
    // IMMEDIATE takes the write lock at the start, so waiting for another program happens here and
    // not halfway through the changes.
    bool ok = Exec("BEGIN IMMEDIATE") && (!clearFirst || Exec("DELETE FROM prefs"));
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) ok = WriteChange(it->first, it->second);
    ok = ok && Exec("COMMIT");
    if (!ok) {
        // Comes before the ROLLBACK, which would replace the error text of the step that failed.
        Fail("saving");
        // SQLite rolls back by itself on a full disk; on other failures the transaction is still
        // open, and none of it may reach the file.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

bool PrefTable::WriteChange(const std::string& key, const std::optional<PrefCell>& value) {
    Statement stmt(db_, value ? "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"
                              : "DELETE FROM prefs WHERE key = ?1");
    if (!stmt) return false;
    if (sqlite3_bind_text64(stmt.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        return false;
    if (value && BindCell(stmt.get(), 2, *value) != SQLITE_OK) return false;
    return sqlite3_step(stmt.get()) == SQLITE_DONE;
}

// Looks at the file alone, not at pending changes. False also when the file is not open, as
// nothing could be checked.
bool PrefTable::CheckIntegrity() {
    if (!db_) return false;
    Statement check(db_, "PRAGMA integrity_check");
    if (!check) {
        Fail("checking");
        return false;
    }
    std::string report;
    while (sqlite3_step(check.get()) == SQLITE_ROW) {
        if (!report.empty()) report += "; ";
        report += reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    }
    // An intact file gives the single row "ok"; otherwise the rows are findings, joined with "; ".
    // An empty report means that the check itself failed to run, so SQLite's error is logged
    // instead.
    if (report == "ok") return true;
    Log::Errorf("prefs: {} is damaged: {}", path_, report.empty() ? sqlite3_errmsg(db_) : report);
    return false;
}

bool PrefTable::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void PrefTable::Fail(const char* what) {
    Log::Errorf("prefs: {} {} failed: {}", what, path_, db_ ? sqlite3_errmsg(db_) : "out of memory");
}

}  // namespace vel
