#pragma once
// The game's plain preferences: static calls over the current engine's PrefStore, opened in its
// data folder on first use. Changes reach the file only at Save (or with a *Now call).
#include <string>

namespace vel {

class PrefStore;

class PlayerPrefs {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Commits every pending change durably; false (logged) when the disk refused it.
    static bool Save();
    /// Sets one value and commits it durably at once; other pending changes stay pending.
    static bool SetStringNow(const std::string& key, const std::string& value);
    static bool SetIntNow(const std::string& key, int value);
    static bool SetFloatNow(const std::string& key, float value);

    /// The current engine's store.
    static PrefStore& Store();
};

}  // namespace vel
