/*
 * Forwards each static call to one ProtectedPrefStore that belongs to the current engine, built on
 * first use in the engine's data folder. It follows the same pattern as PlayerPrefs but keeps its
 * own state type and store, so a Save here does not go through the plain preferences' store, nor
 * the reverse.
 */
#include "platform/app/ProtectedPrefs.h"

#include <memory>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"

namespace vel {
namespace {
// A type of its own for Engine::Static, separate from the plain preferences' state; the pointer
// stays null until Store() first runs.
struct ProtectedPrefsState {
    std::unique_ptr<ProtectedPrefStore> store;
};
}  // namespace

ProtectedPrefStore& ProtectedPrefs::Store() {
    Engine& engine = Engine::Current();
    auto& state = engine.Static<ProtectedPrefsState>();
    if (!state.store) {
        ProtectedPrefStoreOptions options;
        // Shares its setting key with PlayerPrefs, so one value sets the wait for both stores. It
        // is read only at construction; changing the setting afterwards does not reach this store.
        options.busyTimeoutSeconds = Settings::Current().GetDouble("prefsBusyTimeoutSeconds");
        state.store = std::make_unique<ProtectedPrefStore>(engine.dataDir(), options);
    }
    return *state.store;
}

ProtectedRead<std::string> ProtectedPrefs::ReadString(const std::string& key) { return Store().ReadString(key); }
ProtectedRead<int> ProtectedPrefs::ReadInt(const std::string& key) { return Store().ReadInt(key); }
ProtectedRead<float> ProtectedPrefs::ReadFloat(const std::string& key) { return Store().ReadFloat(key); }
std::string ProtectedPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
int ProtectedPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float ProtectedPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void ProtectedPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void ProtectedPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void ProtectedPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
bool ProtectedPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void ProtectedPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void ProtectedPrefs::DeleteAll() { Store().DeleteAll(); }
bool ProtectedPrefs::Save() { return Store().Save(); }
bool ProtectedPrefs::SetStringNow(const std::string& key, const std::string& value) { return Store().SetStringNow(key, value); }

}  // namespace vel
