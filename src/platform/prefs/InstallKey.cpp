/*
 * Keeps a secret key in a file and uses it to seal and open named values with libsodium's
 * XChaCha20-Poly1305. LoadOrCreate reads the key or makes one, and persisted_ records whether the
 * key in memory is also the one on disk. If storing failed, Persist tries again later, without
 * ever swapping the key in memory, because values may already be sealed with it. A sealed value is
 * a format byte, a nonce, and the ciphertext with its tag; Open undoes exactly what Seal lays out.
 */
#include "platform/prefs/InstallKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <sodium.h>

#include "platform/core/Log.h"

namespace vel {
namespace {

constexpr std::uint8_t kSealFormat = 1;  // first byte of every sealed value
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Ties the key size declared in the header to the cipher's, since key_ is passed to libsodium as a
// bare pointer.
static_assert(InstallKey::kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// Damaged also covers a file that exists but cannot be opened, for instance for lack of
// permission.
enum class KeyFile { Missing, Read, Damaged };

std::string SystemError() { return std::strerror(errno); }

// write may take fewer bytes than asked, so the rest is offered again. An interrupted call is
// repeated; a result of 0 counts as failure, so the loop cannot spin.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The new name of the key file must reach the disk before any value is sealed with it.
void SyncFolder(const std::string& file) {
    auto folder = std::filesystem::path(file).parent_path();
    // A bare file name has an empty parent path, which stands for the current folder. Failing to
    // open the folder is not reported, and the key still counts as written.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

KeyFile ReadKeyFile(const std::string& path, std::uint8_t* key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return KeyFile::Missing;
        Log::Errorf("prefs: cannot read key file {}: {}", path, SystemError());
        return KeyFile::Damaged;
    }
    // One byte more than a key, so that a file that is too long shows up: with a 32-byte key, a
    // 40-byte file stops at 33 and is refused.
    std::uint8_t buffer[InstallKey::kKeyBytes + 1];
    std::size_t total = 0;
    for (ssize_t n; total < sizeof buffer && (n = ::read(fd, buffer + total, sizeof buffer - total)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (total != InstallKey::kKeyBytes) {
        Log::Errorf("prefs: key file {} is damaged: {} bytes instead of {}", path, total, InstallKey::kKeyBytes);
        sodium_memzero(buffer, sizeof buffer);
        return KeyFile::Damaged;
    }
    // The caller's key is touched only once the length is right; after Missing or Damaged it still
    // holds what it held before.
    std::memcpy(key, buffer, InstallKey::kKeyBytes);
    sodium_memzero(buffer, sizeof buffer);
    return KeyFile::Read;
}

}  // namespace

void EnsureSodium() {
    // sodium_init returns 1 when the library is already set up, so repeated calls are fine and
    // only a negative result throws.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised (no system randomness)");
}

InstallKey InstallKey::LoadOrCreate(const std::string& path, bool valuesExist) {
    EnsureSodium();
    InstallKey key(path);
    switch (ReadKeyFile(path, key.key_.data())) {
        case KeyFile::Read:
            key.persisted_ = true;
            return key;
        case KeyFile::Missing:
            // valuesExist only decides whether the loss is reported; a new key is made either way.
            if (valuesExist)
                Log::Errorf("prefs: key file {} is missing: the protected values already stored can no longer be "
                            "read; they are kept, and a new key is made for new values", path);
            break;
        case KeyFile::Damaged:
            if (!key.MoveDamagedAside()) {
                randombytes_buf(key.key_.data(), key.key_.size());
                return key;  // not persisted: saves will refuse rather than seal with a lost key
            }
            break;
    }
    // Reached when there was no key file or the damaged one has been moved away, so the name
    // should be free for a new file.
    key.persisted_ = key.Create();
    return key;
}

bool InstallKey::MoveDamagedAside() {
    // Keep the old file for whoever wants to look at it; values under it stay unreadable.
    std::string aside = path_ + ".damaged";
    // rename replaces an earlier file of that name, so only the latest damaged key file is kept.
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        Log::Errorf("prefs: cannot move damaged key file {} aside: {}", path_, SystemError());
        return false;
    }
    Log::Errorf("prefs: damaged key file moved to {}; a new key is made", aside);
    return true;
}

bool InstallKey::Create() {
    randombytes_buf(key_.data(), key_.size());
    // Nothing has been sealed with this key yet, so another process's key may still take its
    // place.
    return WriteFile(true);
}

bool InstallKey::Persist() {
    if (persisted_) return true;
    std::array<std::uint8_t, kKeyBytes> onDisk{};
    switch (ReadKeyFile(path_, onDisk.data())) {
        case KeyFile::Read:
            // The file may have changed since start-up, so it is compared with the key in memory.
            // Only an equal key counts as persisted; a different one is left alone on disk and
            // reported.
            persisted_ = sodium_memcmp(onDisk.data(), key_.data(), kKeyBytes) == 0;
            sodium_memzero(onDisk.data(), onDisk.size());
            if (!persisted_)
                Log::Errorf("prefs: key file {} appeared with another key; values sealed since start-up cannot be kept",
                            path_);
            return persisted_;
        case KeyFile::Damaged:
            if (!MoveDamagedAside()) return false;
            break;
        case KeyFile::Missing: break;
    }
    // No adopting here: values sealed since start-up would become unreadable if the key changed
    // now.
    persisted_ = WriteFile(false);
    if (persisted_) Log::Infof("prefs: key file {} written; saves can go on", path_);
    return persisted_;
}

bool InstallKey::WriteFile(bool mayAdopt) {
    // Written under another name and linked in, so the key file is never seen half-written and
    // a key made at the same moment by another process is never replaced.
    std::string temp = path_ + ".new";
    ::unlink(temp.c_str());
    // O_EXCL insists on a new file after the unlink above, so a leftover or a file just made by
    // another process is never written into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Errorf("prefs: cannot create key file {}: {}", temp, SystemError());
        return false;
    }
    // fchmod sets owner-only access whatever the umask. The fsync comes before the link below, so
    // the final name never points to contents that have not been flushed.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key_.data(), key_.size()) && ::fsync(fd) == 0;
    // Taken before close and unlink, which may overwrite errno.
    std::string error = written ? "" : SystemError();
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        Log::Errorf("prefs: cannot write key file {}: {}", temp, error);
        return false;
    }
    // link fails with EEXIST when the name is taken, where rename would replace the file. Once it
    // succeeds, removing the temporary name leaves the data reachable under path_.
    int linked = ::link(temp.c_str(), path_.c_str());
    int linkErrno = errno;
    ::unlink(temp.c_str());
    if (linked != 0 && linkErrno == EEXIST) {
        // Another process made one at the same moment: use it, before anything is sealed with ours.
        if (!mayAdopt) {
            Log::Errorf("prefs: key file {} appeared with another key; values sealed since start-up cannot be kept", path_);
            return false;
        }
        // Overwrites the fresh key with the one on disk. If that cannot be read, the fresh key
        // stays in memory and the result is false, so it does not count as persisted.
        return ReadKeyFile(path_, key_.data()) == KeyFile::Read;
    }
    if (linked != 0) {
        // The unlink may have changed errno, and SystemError reads it.
        errno = linkErrno;
        Log::Errorf("prefs: cannot create key file {}: {}", path_, SystemError());
        return false;
    }
    SyncFolder(path_);
    return true;
}

InstallKey::~InstallKey() { sodium_memzero(key_.data(), key_.size()); }

InstallKey::InstallKey(InstallKey&& other) noexcept
    : path_(std::move(other.path_)), key_(other.key_), persisted_(other.persisted_) {
    // Moving an array copies its bytes, so the source is wiped to leave a single copy of the key.
    sodium_memzero(other.key_.data(), other.key_.size());
}

// The name is authenticated but not stored, so a value opens only under the name it was sealed
// with. A 10-byte value becomes 1 + 24 + 10 + 16 = 51 bytes.
PrefBytes InstallKey::Seal(std::string_view name, const PrefBytes& plain) const {
    PrefBytes sealed(1 + kNonceBytes + plain.size() + kTagBytes);
    sealed[0] = kSealFormat;
    std::uint8_t* nonce = sealed.data() + 1;
    // Each call draws a new nonce, because reusing one with the same key would break the cipher.
    // At 24 bytes it is long enough to be picked at random without a counter.
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceBytes, &length, plain.data(), plain.size(),
                                               reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                                               nullptr, nonce, key_.data());
    return sealed;
}

std::optional<PrefBytes> InstallKey::Open(std::string_view name, const PrefBytes& sealed) const {
    // The shortest valid value, an empty one, has 41 bytes. Checking this first keeps the
    // subtractions below from wrapping around.
    if (sealed.size() < 1 + kNonceBytes + kTagBytes || sealed[0] != kSealFormat) return std::nullopt;
    const std::uint8_t* nonce = sealed.data() + 1;
    const std::uint8_t* cipher = nonce + kNonceBytes;
    // Still includes the tag: 51 sealed bytes give 26 here and 10 of plain text.
    std::size_t cipherSize = sealed.size() - 1 - kNonceBytes;
    PrefBytes plain(cipherSize - kTagBytes);
    unsigned long long length = 0;
    // Fails when the tag does not match, be it from changed bytes, another name or another key;
    // the caller gets nullopt and cannot tell which.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, cipher, cipherSize,
                                                   reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                                                   nonce, key_.data()) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace vel
