#pragma once
// The key-value table both preference stores keep in one SQLite file, with the changes not yet
// saved held in memory. Engine-internal: the game uses PrefStore and ProtectedPrefStore.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace vel {

using PrefBytes = std::vector<std::uint8_t>;

/// One stored value, kept in the SQLite column type that matches it (text, integer, real, blob),
/// so that a developer can read the plain store with `sqlite3`. `monostate` is a NULL that some
/// other program wrote: present, but no value.
using PrefCell = std::variant<std::monostate, std::string, std::int64_t, double, PrefBytes>;

struct PrefTableOptions {
    /// > 0 caps the file's size in SQLite pages; a save that needs more fails as on a full disk.
    std::int64_t maxPages = 0;
    /// How long opening and saving wait for another program holding the file.
    double busyTimeoutSeconds = 5;
};

class PrefTable {
public:
    /// Opens (or creates) the file. A file that cannot be opened now (locked past the busy
    /// time-out, no permission, full disk) is logged and leaves the table unreadable: every save
    /// first tries to open it again. A file that exists but holds no readable table (cut to
    /// nothing, not a store, damaged) is never written over: it is moved aside under a name with
    /// a time stamp, logged, and a new file is started.
    explicit PrefTable(std::string path, PrefTableOptions options = {});
    ~PrefTable();
    PrefTable(const PrefTable&) = delete;
    PrefTable& operator=(const PrefTable&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const { return db_ != nullptr; }
    /// Opens the file if it could not be opened before; true when it is open. Values set while it
    /// was closed stay pending over the values read now.
    bool TryOpen();
    /// Where a damaged file found at open was moved; empty when none was.
    const std::string& DamagedFileAside() const { return damagedAside_; }
    /// Every key as this process sees it, in order.
    std::vector<std::string> Keys() const;
    /// The values in the file as last read or saved.
    const std::map<std::string, PrefCell>& Saved() const { return saved_; }

    /// The value as this process sees it: saved, or set and not yet saved. Null when absent.
    const PrefCell* Find(const std::string& key) const;
    void Set(const std::string& key, PrefCell value);
    void Delete(const std::string& key);
    void DeleteAll();
    /// Number of values in the file as last opened or saved.
    std::size_t SavedCount() const { return saved_.size(); }

    /// Writes every pending change in one transaction and commits it durably. On failure the
    /// file keeps its previous values, the changes stay pending and the error is logged.
    bool Save();
    /// Commits only `key`'s pending change, leaving the others pending.
    bool SaveOne(const std::string& key);
    /// Runs SQLite's integrity check; logs what it found when the file is not intact.
    bool CheckIntegrity();

private:
    using Changes = std::map<std::string, std::optional<PrefCell>>;  // nullopt: delete
    enum class OpenResult { Open, Unavailable, Damaged };
    OpenResult Open();
    OpenResult OpenOnce(bool existed);
    OpenResult Load();
    void Close();
    void MoveAside();
    bool Commit(const Changes& changes, bool clearFirst);
    bool Exec(const char* sql);
    bool WriteChange(const std::string& key, const std::optional<PrefCell>& value);
    void Fail(const char* what);

    std::string path_;
    PrefTableOptions options_;
    std::string damagedAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefCell> saved_;
    Changes pending_;
    bool clearPending_ = false;  // DeleteAll waits for the next save like any other change
};

/// `<dataFolder>/<fileName>`, creating the folder if needed (a failure is logged).
std::string PrefFilePath(const std::filesystem::path& dataFolder, const std::string& fileName);

}  // namespace vel
