#pragma once
// The random key of this install that enciphers the protected store, kept in a file of its own
// that only the user can read. Engine-internal.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PrefTable.h"

namespace vel {

class InstallKey {
public:
    static constexpr std::size_t kKeyBytes = 32;

    /// Reads the key file, or makes a new key and writes it (mode 0600) when there is none.
    /// `valuesExist` says whether values were enciphered under a key before: a missing key file
    /// is then an error, since those values can no longer be read.
    static InstallKey LoadOrCreate(const std::string& path, bool valuesExist);
    ~InstallKey();
    InstallKey(InstallKey&& other) noexcept;
    InstallKey& operator=(InstallKey&&) = delete;
    InstallKey(const InstallKey&) = delete;
    InstallKey& operator=(const InstallKey&) = delete;

    /// False when the key could not be written to its file: values sealed with it would be lost.
    bool IsPersisted() const { return persisted_; }
    /// Writes this key to its file if it is not there yet (a full disk at the first start), so
    /// that values sealed with it meanwhile stay readable. True when the file holds this key.
    bool Persist();
    const std::string& Path() const { return path_; }

    /// Enciphers and authenticates `plain`, binding `name` in as additional data.
    PrefBytes Seal(std::string_view name, const PrefBytes& plain) const;
    /// The plain bytes, or nothing when `sealed` was changed, cut, moved from another name or
    /// sealed under another key.
    std::optional<PrefBytes> Open(std::string_view name, const PrefBytes& sealed) const;

private:
    InstallKey(std::string path) : path_(std::move(path)) {}
    bool Create();
    /// `mayAdopt`: nothing is sealed yet, so a key another process wrote meanwhile can be used.
    bool WriteFile(bool mayAdopt);
    bool MoveDamagedAside();

    std::string path_;
    std::array<std::uint8_t, kKeyBytes> key_{};
    bool persisted_ = false;
};

/// Makes libsodium ready; throws if the system gives it no source of randomness.
void EnsureSodium();

}  // namespace vel
