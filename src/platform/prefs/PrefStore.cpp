/*
 * Maps texts, ints and floats onto the cells of a PrefTable, which does the reading, holding and
 * writing. Setters widen a value to the matching cell type and leave it pending; getters ask the
 * table for the current cell and fall back to the default when its type does not fit. Save commits
 * what is pending, while the Now variants set a value and commit that key alone.
 */
#include "platform/prefs/PrefStore.h"

#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/PrefTable.h"

namespace vel {

// A failure to create the folder is not returned: the caller gets the path all the same, and the
// failure shows again when the file is opened.
std::string PrefFilePath(const std::filesystem::path& dataFolder, const std::string& fileName) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) Log::Errorf("prefs: cannot create data folder {}: {}", dataFolder.string(), error.message());
    return (dataFolder / fileName).string();
}

PrefStore::PrefStore(const std::filesystem::path& dataFolder, PrefStoreOptions options)
    : table_(std::make_unique<PrefTable>(PrefFilePath(dataFolder, options.fileName),
                                         PrefTableOptions{options.maxPages, options.busyTimeoutSeconds})) {}

// Defined here because unique_ptr needs the complete PrefTable to delete it. Changes not saved by
// now are dropped.
PrefStore::~PrefStore() = default;

// get_if gives null both for a null cell pointer and for a cell of another type, so one test
// covers the absent key and the wrong kind.
std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto text = std::get_if<std::string>(table_->Find(key));
    return text ? *text : defaultValue;
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto number = std::get_if<std::int64_t>(table_->Find(key));
    // Only an edited file holds a wider integer; it is not a value this store wrote.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*number);
}

// Every float fits a double exactly, so narrowing the stored number gives back the float that was
// set.
float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    auto number = std::get_if<double>(table_->Find(key));
    return number ? static_cast<float>(*number) : defaultValue;
}

void PrefStore::SetString(const std::string& key, const std::string& value) { table_->Set(key, value); }
void PrefStore::SetInt(const std::string& key, int value) { table_->Set(key, std::int64_t{value}); }
void PrefStore::SetFloat(const std::string& key, float value) { table_->Set(key, double{value}); }
bool PrefStore::HasKey(const std::string& key) const { return table_->Find(key) != nullptr; }
void PrefStore::DeleteKey(const std::string& key) { table_->Delete(key); }
void PrefStore::DeleteAll() { table_->DeleteAll(); }
bool PrefStore::Save() { return table_->Save(); }

// When the commit fails the value stays pending: Get already returns it, and a later Save writes
// it.
bool PrefStore::SetStringNow(const std::string& key, const std::string& value) {
    SetString(key, value);
    return table_->SaveOne(key);
}

bool PrefStore::SetIntNow(const std::string& key, int value) {
    SetInt(key, value);
    return table_->SaveOne(key);
}

bool PrefStore::SetFloatNow(const std::string& key, float value) {
    SetFloat(key, value);
    return table_->SaveOne(key);
}

bool PrefStore::CheckIntegrity() { return table_->CheckIntegrity(); }
const std::string& PrefStore::Path() const { return table_->Path(); }

}  // namespace vel
