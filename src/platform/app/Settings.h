#pragma once
// The game's settings: `assets/settings.json`, each key overridable by an environment variable
// VELMORA_<KEY_IN_UPPER_SNAKE> ("adAppKey" → VELMORA_AD_APP_KEY). Only declared keys exist; each
// has a kind, a default and, for numbers, a range. A bad value is logged with the file and the
// key and the default stays.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

enum class SettingKind { String, Int, Double, Bool, StringList };

struct SettingRule {
    std::string_view key;
    SettingKind kind;
    nlohmann::json defaultValue;
    double min = 0, max = 0;  ///< inclusive range of a number; min == max: any value
    std::string_view meaning;
    std::vector<std::string_view> choices{};  ///< the texts a String may hold; empty: any text
};

/// A settings file that cannot be read as a JSON object.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    /// Looks an environment variable up; nothing when unset.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    /// Every key the game knows, with its default and meaning.
    static const std::vector<SettingRule>& Known();
    /// "adAppKey" → "VELMORA_AD_APP_KEY".
    static std::string EnvironmentName(std::string_view key);

    /// Defaults only.
    Settings();
    /// Reads `file` (throws SettingsError naming it, with the line, when it is not a JSON object),
    /// then the environment. Unknown keys are warned about; bad values are logged and ignored.
    static Settings Load(const std::filesystem::path& file, const Environment& env = ProcessEnvironment);
    /// The current engine's settings, read on first use from the first asset root that has a
    /// `settings.json` (defaults and an error line when none can be read).
    static Settings& Current();

    /// The value of a declared key; a key that is not declared, or of another kind, throws
    /// std::logic_error: that is a programming error, not a player's.
    std::string GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::vector<std::string> GetStringList(std::string_view key) const;

    /// Replaces a value for this run (the command line, tests); throws std::invalid_argument when
    /// the key is not declared or the value does not fit it.
    void Set(std::string_view key, const nlohmann::json& value);

private:
    const nlohmann::json& Value(std::string_view key, SettingKind kind) const;
    void ApplyEnvironment(const Environment& env, const std::string& where);

    std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace vel
