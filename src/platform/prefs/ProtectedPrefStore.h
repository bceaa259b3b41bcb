#pragma once
// The protected preference store: the plain store's interface, with every value enciphered and
// authenticated under this install's random key (libsodium XChaCha20-Poly1305, the key's name
// bound in, so a value moved to another key does not read). The key lives in its own file of the
// data folder, readable only by the user.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefTable.h"

namespace vel {

class InstallKey;
class PrefTable;

enum class ProtectedStatus {
    Absent,       ///< no value under the key, or one of another kind
    Value,        ///< read and authenticated
    Damaged,      ///< stored but unreadable: changed, cut, NULL, moved from another key or another
                  ///< install's, found under a changed key name, or in a store file that was damaged
    Unavailable,  ///< the store's file could not be read now: a value may be there
};

/// What a read found. A damaged value comes with its stored bytes, so the caller can keep it aside.
template <class T>
struct ProtectedRead {
    using Status = ProtectedStatus;
    Status status = Status::Absent;
    T value{};
    std::vector<std::uint8_t> storedBytes;
};

struct ProtectedPrefStoreOptions {
    std::string fileName = "protected.sqlite";
    std::string keyFileName = "protected.key";
    /// Caps the file's size in SQLite pages (0: no cap).
    std::int64_t maxPages = 0;
    double busyTimeoutSeconds = 5;
};

class ProtectedPrefStore {
public:
    /// Opens the store and its key file in `dataFolder`, making a key on first use. When the key
    /// file is missing but values exist, that is logged, a new key is made for new values and the
    /// old ones read as damaged; the store never deletes them by itself.
    explicit ProtectedPrefStore(const std::filesystem::path& dataFolder, ProtectedPrefStoreOptions options = {});
    ~ProtectedPrefStore();
    ProtectedPrefStore(const ProtectedPrefStore&) = delete;
    ProtectedPrefStore& operator=(const ProtectedPrefStore&) = delete;

    /// Each read of a damaged value logs an error line naming the key and the file.
    ProtectedRead<std::string> ReadString(const std::string& key) const;
    ProtectedRead<int> ReadInt(const std::string& key) const;
    ProtectedRead<float> ReadFloat(const std::string& key) const;

    /// The value, or the default when absent, of another kind, or damaged (logged).
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    /// True for damaged values too: something is stored there.
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// As PrefStore::Save; also fails when the key could not be written to its file, since the
    /// values would be lost with it.
    bool Save();
    bool SetStringNow(const std::string& key, const std::string& value);

    bool CheckIntegrity();
    const std::string& Path() const;
    /// Opens the file if it could not be opened before; true when it is open.
    bool TryOpen();
    /// Every key, damaged values included.
    std::vector<std::string> Keys() const;

private:
    enum class Kind : std::uint8_t { String = 1, Int = 2, Float = 3 };
    template <class T> ProtectedRead<T> Read(const std::string& key, Kind kind) const;
    /// A row under another name whose value was sealed for `key`: its name was changed.
    const PrefCell* FindRenamed(const std::string& key, std::string* foundUnder) const;
    void Write(const std::string& key, Kind kind, const std::vector<std::uint8_t>& payload);
    bool CanSave() const;

    std::unique_ptr<PrefTable> table_;
    std::unique_ptr<InstallKey> key_;
};

}  // namespace vel
