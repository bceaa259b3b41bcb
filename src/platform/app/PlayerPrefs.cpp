/*
 * Forwards each static preference call to one PrefStore that belongs to the current engine.
 * Store() builds it on first use from the engine's data folder and the busy timeout setting, and
 * the other methods go through Store(), so they all need a current engine and whichever runs first
 * pays for the construction.
 */
#include "platform/app/PlayerPrefs.h"

#include <memory>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

namespace vel {
namespace {
// Kept through Engine::Static, so the store is looked up by engine rather than held in a global;
// the pointer is null until Store() first runs.
struct PlayerPrefsState {
    std::unique_ptr<PrefStore> store;
};
}  // namespace

PrefStore& PlayerPrefs::Store() {
    Engine& engine = Engine::Current();
    auto& state = engine.Static<PlayerPrefsState>();
    if (!state.store) {
        PrefStoreOptions options;
        // Read only while the store is being built, so a later Settings::Set of this key is not
        // passed on to it.
        options.busyTimeoutSeconds = Settings::Current().GetDouble("prefsBusyTimeoutSeconds");
        state.store = std::make_unique<PrefStore>(engine.dataDir(), options);
    }
    return *state.store;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }
bool PlayerPrefs::SetStringNow(const std::string& key, const std::string& value) { return Store().SetStringNow(key, value); }
bool PlayerPrefs::SetIntNow(const std::string& key, int value) { return Store().SetIntNow(key, value); }
bool PlayerPrefs::SetFloatNow(const std::string& key, float value) { return Store().SetFloatNow(key, value); }

}  // namespace vel
