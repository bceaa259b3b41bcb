#pragma once
// The plain preference store: texts, 32-bit integers and 32-bit floats by key, in an SQLite file
// of the data folder. Values set are seen at once by Get; they reach the file at Save.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vel {

class PrefTable;

struct PrefStoreOptions {
    std::string fileName = "prefs.sqlite";
    /// Caps the file's size in SQLite pages (0: no cap); a save that needs more fails as on a full disk.
    std::int64_t maxPages = 0;
    /// How long opening and saving wait for another program holding the file.
    double busyTimeoutSeconds = 5;
};

/// Used from the main thread. Each key holds one value of one kind: a Get of another kind than
/// the stored one (GetInt on a text, GetFloat on an integer...) returns the default, as an absent
/// key does, while HasKey is true.
class PrefStore {
public:
    /// Opens `<dataFolder>/<fileName>`, creating the folder and the file when needed. A file that
    /// cannot be opened is logged; the store then keeps values for this run and each save tries to
    /// open it again. A damaged file is moved aside (see PrefTable) and a new one started.
    explicit PrefStore(const std::filesystem::path& dataFolder, PrefStoreOptions options = {});
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    /// Removes every key at the next save.
    void DeleteAll();

    /// Writes all changes since the last save in one transaction and commits it durably. On a
    /// full disk or an I/O error: false, an error line naming the file, the file keeps its
    /// previous values and the changes stay pending for the next save.
    bool Save();
    /// Sets one value and commits it durably at once, leaving other pending changes pending.
    bool SetStringNow(const std::string& key, const std::string& value);
    bool SetIntNow(const std::string& key, int value);
    bool SetFloatNow(const std::string& key, float value);

    /// SQLite's integrity check of the file; what it found is logged when the file is damaged.
    bool CheckIntegrity();
    /// The store's file.
    const std::string& Path() const;

private:
    std::unique_ptr<PrefTable> table_;
};

}  // namespace vel
