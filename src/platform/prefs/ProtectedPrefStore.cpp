/*
 * Stores values enciphered with the install's key in a PrefTable. A write puts a kind byte before
 * the payload, seals both under the key's name and leaves the result pending in the table. A read
 * goes the other way and reports a status, so that a damaged value can be told from an absent one;
 * the Get methods reduce this to value or default. Saving first makes sure that the key itself is
 * on disk, because sealed values cannot be read without it.
 */
#include "platform/prefs/ProtectedPrefStore.h"

#include <bit>

#include "platform/core/Log.h"
#include "platform/prefs/InstallKey.h"
#include "platform/prefs/PrefTable.h"

namespace vel {
namespace {

// Numbers are enciphered as 4 little-endian bytes after the kind byte.
PrefBytes FourBytes(std::uint32_t bits) {
    // The int -2 has the bits 0xFFFFFFFE and becomes FE FF FF FF. Fixing the order here keeps the
    // stored form independent of the machine's own.
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// Starts at index 1 because index 0 is the kind byte. The caller must have checked that there are
// 5 bytes.
std::uint32_t FromFourBytes(const PrefBytes& plain) {
    return std::uint32_t{plain[1]} | std::uint32_t{plain[2]} << 8 | std::uint32_t{plain[3]} << 16 |
           std::uint32_t{plain[4]} << 24;
}

// The stored bytes of a value that was never enciphered (written by another tool).
PrefBytes BytesOf(const PrefCell& cell) {
    struct Visitor {
        PrefBytes operator()(std::monostate) const { return {}; }
        PrefBytes operator()(const std::string& s) const { return {s.begin(), s.end()}; }
        PrefBytes operator()(std::int64_t v) const { return (*this)(std::to_string(v)); }
        PrefBytes operator()(double v) const { return (*this)(fmt::format("{}", v)); }
        PrefBytes operator()(const PrefBytes& b) const { return b; }
    };
    return std::visit(Visitor{}, cell);
}

}  // namespace

// The table has to be initialised before the key: the number of values it loaded tells
// LoadOrCreate whether a missing key file is an error.
ProtectedPrefStore::ProtectedPrefStore(const std::filesystem::path& dataFolder, ProtectedPrefStoreOptions options)
    : table_(std::make_unique<PrefTable>(PrefFilePath(dataFolder, options.fileName),
                                         PrefTableOptions{options.maxPages, options.busyTimeoutSeconds})),
      key_(std::make_unique<InstallKey>(
          InstallKey::LoadOrCreate((dataFolder / options.keyFileName).string(), table_->SavedCount() > 0))) {}

ProtectedPrefStore::~ProtectedPrefStore() = default;

// The checks run from the table inwards: file open, row present, a blob, authentic, known kind,
// right length. Nothing is changed or removed on the way, whatever the result.
template <class T>
ProtectedRead<T> ProtectedPrefStore::Read(const std::string& key, Kind kind) const {
    ProtectedRead<T> read;
    // Comes before the lookup, as a table that was not read cannot tell whether a key is absent.
    // No attempt to open it is made here.
    if (!table_->IsOpen()) {
        read.status = ProtectedStatus::Unavailable;
        return read;
    }
    const PrefCell* cell = table_->Find(key);
    // Takes cell by reference, so a row found later by FindRenamed is the one whose bytes are
    // copied. With no row at all, storedBytes is left as it is.
    auto damaged = [&](const std::string& why) {
        Log::Errorf("prefs: protected value \"{}\" in {} is damaged ({}); it is kept as stored", key,
                    table_->Path(), why);
        read.status = ProtectedStatus::Damaged;
        if (cell) read.storedBytes = BytesOf(*cell);
        return read;
    };
    // An absent key is not simply absent if its value sits under another name, or if the file was
    // found damaged at opening: then a value may have been lost, and absent keys are reported as
    // damaged.
    if (!cell) {
        std::string foundUnder;
        if ((cell = FindRenamed(key, &foundUnder))) return damaged("found under the changed name \"" + foundUnder + "\"");
        if (!table_->DamagedFileAside().empty())
            return damaged("the store's file was damaged and is kept as " + table_->DamagedFileAside());
        return read;
    }
    if (std::holds_alternative<std::monostate>(*cell)) return damaged("stored as NULL");
    auto sealed = std::get_if<PrefBytes>(cell);
    if (!sealed) return damaged("not enciphered");
    // The key's name is part of what is authenticated, so a row copied from another key fails
    // here.
    auto plain = key_->Open(key, *sealed);
    if (!plain) return damaged("does not authenticate with this install's key");
    // The emptiness test must stay first, since front() on an empty vector is undefined.
    if (plain->empty() || plain->front() < 1 || plain->front() > 3) return damaged("unknown kind of value");
    if (plain->front() != static_cast<std::uint8_t>(kind)) return read;  // another kind: as absent
    if constexpr (std::is_same_v<T, std::string>) {
        // A sealed empty text is the kind byte alone and gives an empty string with status Value.
        read.value.assign(plain->begin() + 1, plain->end());
    } else {
        // One kind byte and four number bytes; FromFourBytes relies on this.
        if (plain->size() != 5) return damaged("wrong length");
        read.value = std::bit_cast<T>(FromFourBytes(*plain));
    }
    read.status = ProtectedStatus::Value;
    return read;
}

// Tries the wanted name on rows that fail under their own. A row sealed as "coins" but now named
// "gems" does not open as "gems" and does open as "coins", so it is found for "coins". Rows with a
// pending delete are passed over. The result points into the table's saved values.
const PrefCell* ProtectedPrefStore::FindRenamed(const std::string& key, std::string* foundUnder) const {
    // Only rows that do not authenticate under their own name are looked at, so a value is never
    // claimed by two keys.
    for (const auto& [name, cell] : table_->Saved()) {
        auto sealed = std::get_if<PrefBytes>(&cell);
        if (name == key || !sealed || !table_->Find(name) || key_->Open(name, *sealed)) continue;
        if (key_->Open(key, *sealed)) {
            *foundUnder = name;
            return &cell;
        }
    }
    return nullptr;
}

ProtectedRead<std::string> ProtectedPrefStore::ReadString(const std::string& key) const {
    return Read<std::string>(key, Kind::String);
}
ProtectedRead<int> ProtectedPrefStore::ReadInt(const std::string& key) const { return Read<int>(key, Kind::Int); }
ProtectedRead<float> ProtectedPrefStore::ReadFloat(const std::string& key) const {
    return Read<float>(key, Kind::Float);
}

std::string ProtectedPrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto read = ReadString(key);
    return read.status == ProtectedStatus::Value ? read.value : defaultValue;
}

int ProtectedPrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto read = ReadInt(key);
    return read.status == ProtectedStatus::Value ? read.value : defaultValue;
}

float ProtectedPrefStore::GetFloat(const std::string& key, float defaultValue) const {
    auto read = ReadFloat(key);
    return read.status == ProtectedStatus::Value ? read.value : defaultValue;
}

// Seals at once rather than at the save, so the table holds the enciphered form even while the
// change is pending.
void ProtectedPrefStore::Write(const std::string& key, Kind kind, const PrefBytes& payload) {
    PrefBytes plain;
    plain.reserve(payload.size() + 1);
    plain.push_back(static_cast<std::uint8_t>(kind));
    plain.insert(plain.end(), payload.begin(), payload.end());
    table_->Set(key, key_->Seal(key, plain));
}

void ProtectedPrefStore::SetString(const std::string& key, const std::string& value) {
    Write(key, Kind::String, PrefBytes(value.begin(), value.end()));
}
void ProtectedPrefStore::SetInt(const std::string& key, int value) {
    Write(key, Kind::Int, FourBytes(static_cast<std::uint32_t>(value)));
}
// Stores the bit pattern rather than a converted number, so negative zero and NaN come back
// unchanged too.
void ProtectedPrefStore::SetFloat(const std::string& key, float value) {
    Write(key, Kind::Float, FourBytes(std::bit_cast<std::uint32_t>(value)));
}

// Asks for a row without opening it, so this is true for a damaged value as well.
bool ProtectedPrefStore::HasKey(const std::string& key) const { return table_->Find(key) != nullptr; }
void ProtectedPrefStore::DeleteKey(const std::string& key) { table_->Delete(key); }
void ProtectedPrefStore::DeleteAll() { table_->DeleteAll(); }

bool ProtectedPrefStore::CanSave() const {
    // A key that could not be kept at start-up (a full disk) is kept at the first save that can.
    if (key_->IsPersisted() || key_->Persist()) return true;
    Log::Errorf("prefs: cannot save {}: its key could not be kept in {}", table_->Path(), key_->Path());
    return false;
}

// If the key cannot be kept, the table is not written and its changes stay pending for the next
// save.
bool ProtectedPrefStore::Save() { return CanSave() && table_->Save(); }

bool ProtectedPrefStore::SetStringNow(const std::string& key, const std::string& value) {
    SetString(key, value);
    return CanSave() && table_->SaveOne(key);
}

// Checks the SQLite file's structure; it does not authenticate the values, which happens at each
// read.
bool ProtectedPrefStore::CheckIntegrity() { return table_->CheckIntegrity(); }
const std::string& ProtectedPrefStore::Path() const { return table_->Path(); }
// Lets reads leave the Unavailable state without a save, since Read itself does not retry the
// opening.
bool ProtectedPrefStore::TryOpen() { return table_->TryOpen(); }
std::vector<std::string> ProtectedPrefStore::Keys() const { return table_->Keys(); }

}  // namespace vel
