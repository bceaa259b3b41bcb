#pragma once
// The game's protected preferences: static calls over the current engine's ProtectedPrefStore,
// opened in its data folder on first use. Read* tell an absent value from a damaged one.
#include <string>

#include "platform/prefs/ProtectedPrefStore.h"

namespace vel {

class ProtectedPrefs {
public:
    static ProtectedRead<std::string> ReadString(const std::string& key);
    static ProtectedRead<int> ReadInt(const std::string& key);
    static ProtectedRead<float> ReadFloat(const std::string& key);

    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();
    static bool SetStringNow(const std::string& key, const std::string& value);

    /// The current engine's store.
    static ProtectedPrefStore& Store();
};

}  // namespace vel
