/*
 * Holds the declared settings as JSON values and hands them out by kind. The table in Known()
 * drives everything: the constructor fills in its defaults, Load lays the file's values over them
 * and ApplyEnvironment lays the environment over those, with Problem() deciding at each step
 * whether a value fits its rule. Current() does this once per engine and keeps the result, so a
 * Set() on it wins over all three layers until the next Set(). The typed getters go through
 * Value(), which refuses undeclared keys and mismatched kinds.
 */
#include "platform/app/Settings.h"
#include "platform/assets/JsonLimits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {
namespace {
using json = nlohmann::json;

// The pointer refers into the static table of Known(), so it stays valid after the call; an
// undeclared key gives null, which callers must check.
const SettingRule* Find(std::string_view key) {
    for (const SettingRule& rule : Settings::Known())
        if (rule.key == key) return &rule;
    return nullptr;
}

// The phrases complete the sentences of the error messages, such as "must be a whole number" or
// "is a text, not a number".
std::string_view KindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::String: return "a text";
        case SettingKind::Int: return "a whole number";
        case SettingKind::Double: return "a number";
        case SettingKind::Bool: return "true or false";
        case SettingKind::StringList: return "a list of texts";
    }
    return "?";
}

// Equal bounds mean no limit, so a rule cannot pin a number to one value. The seed's 0 and 0, for
// example, let any int through, negative ones too.
bool HasRange(const SettingRule& rule) { return rule.min != rule.max; }

// Begins with a space so that it can follow the kind's name directly; without a range the empty
// text leaves the sentence intact.
std::string RangeText(const SettingRule& rule) {
    return HasRange(rule) ? fmt::format(" from {} to {}", rule.min, rule.max) : std::string();
}

/// Why `value` does not fit `rule`, or empty when it does.
std::string Problem(const SettingRule& rule, const json& value) {
    bool fits = false;
    switch (rule.kind) {
        case SettingKind::String: fits = value.is_string(); break;
        case SettingKind::Bool: fits = value.is_boolean(); break;
        case SettingKind::Int:
            // Compared as double before anything narrows it to int: 3000000000 is a JSON integer
            // but is refused here, where GetInt would otherwise convert it out of range. A value
            // written as 5.0 is refused too, because the parser stores it as a floating-point
            // number.
            fits = value.is_number_integer() && value.get<double>() >= std::numeric_limits<int>::min() &&
                   value.get<double>() <= std::numeric_limits<int>::max();
            break;
        // Whole numbers pass as well, so 5 is accepted where 5.0 is the default; GetDouble
        // converts it on reading. NaN and infinity, which code could hand to Set(), are refused.
        case SettingKind::Double: fits = value.is_number() && std::isfinite(value.get<double>()); break;
        case SettingKind::StringList:
            fits = value.is_array();
            // An empty list fits; one item that is not a text refuses the whole list.
            if (fits)
                for (const json& item : value) fits = fits && item.is_string();
            break;
    }
    // Runs only once the kind fits, since get<double> would throw on a text. Both ends count as
    // inside: 0.05 and 600 are valid HTTP timeouts, 601 is not.
    if (fits && (rule.kind == SettingKind::Int || rule.kind == SettingKind::Double) && HasRange(rule)) {
        double v = value.get<double>();
        fits = v >= rule.min && v <= rule.max;
    }
    // The comparison is exact and case-sensitive, so "Auto" is refused for the renderer. The text
    // conversion relies on choices being given only to String rules.
    if (fits && !rule.choices.empty())
        fits = std::ranges::find(rule.choices, value.get<std::string>()) != rule.choices.end();
    if (fits) return {};
    // A rule with choices lists them even when the value has the wrong kind, which tells the
    // reader more than "must be a text".
    if (!rule.choices.empty())
        return fmt::format("\"{}\" must be one of \"{}\", not {}", rule.key, fmt::join(rule.choices, "\", \""), JsonQuote(value));
    return fmt::format("\"{}\" must be {}{}, not {}", rule.key, KindName(rule.kind), RangeText(rule), JsonQuote(value));
}

/// An environment text read as a value of the key's kind; nothing when it cannot be.
std::optional<json> FromEnvironment(const SettingRule& rule, const std::string& text) {
    switch (rule.kind) {
        case SettingKind::String: return json(text);
        case SettingKind::Bool:
            // Only these exact spellings count; "TRUE" or "yes" gives nothing, and the caller then
            // reports the raw text.
            if (text == "true" || text == "1") return json(true);
            if (text == "false" || text == "0") return json(false);
            return std::nullopt;
        case SettingKind::Int:
        case SettingKind::Double: {
            // The whole text must be one JSON number: no trailing garbage, no "0x".
            try {
                json number = json::parse(text);
                // Any JSON number is returned, even for an Int key: "1.5" gets through here and is
                // refused later by Problem(). Texts such as "true" parse but are not numbers, so
                // they fall through to the empty result.
                if (number.is_number()) return number;
            } catch (const json::parse_error&) {
            }
            return std::nullopt;
        }
        case SettingKind::StringList: {
            // Addresses cannot hold spaces, so a space-separated list needs no quoting.
            json list = json::array();
            // An empty or blank text yields an empty list rather than nothing, so such a variable
            // replaces the file's list with an empty one.
            std::istringstream in(text);
            for (std::string item; in >> item;) list.push_back(item);
            return list;
        }
    }
    return std::nullopt;
}

/// The line of the byte at `index` (the parser reports how many bytes it read, the last one
/// being the one it stumbled on).
std::size_t LineOf(const std::string& text, std::size_t index) {
    std::size_t byte = index;
    byte = std::min(byte, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}

/// The per-engine instance behind Settings::Current().
struct CurrentSettings {
    // Empty until Current() first runs, which is how it tells a first call from a later one.
    std::optional<Settings> settings;
};
}  // namespace

const std::vector<SettingRule>& Settings::Known() {
    // Each row gives key, kind, default, minimum, maximum, meaning and, optionally, choices. A new
    // row is enough for the key to get its default, its environment name and its checks, but keys
    // must be unique: Find() returns the first match and the constructor's emplace keeps the first
    // default. Defaults are not run through Problem(), so a new one must fit its own rule.
    static const std::vector<SettingRule> known{
        {"packageIdentifier", SettingKind::String, "com.korvel.velmora", 0, 0,
         "the application's package identifier"},
        {"storeAddress", SettingKind::String, "", 0, 0,
         "the store's app-details address; the rating popup appends the package identifier to it"},
        {"timeEndpoints", SettingKind::StringList, json::array(), 0, 0,
         "the two addresses whose \"date\" response header gives the network time, tried in order"},
        {"httpTimeoutSeconds", SettingKind::Double, 5.0, 0.05, 600,
         "how long an HTTP request may take in all before it fails"},
        {"prefsBusyTimeoutSeconds", SettingKind::Double, 5.0, 0, 60,
         "how long opening or saving a preference store waits for another program that holds its file"},
        {"httpsOnly", SettingKind::Bool, true, 0, 0,
         "refuse plain http, except to this machine (127.0.0.0/8, ::1, localhost)"},
        {"adAppKey", SettingKind::String, "", 0, 0, "the ad-mediation SDK's application key"},
        {"adMediationPlatform", SettingKind::String, "", 0, 0,
         "the mediation platform's name, sent as \"ad_platform\" with every \"ad_impression\""},
        {"adRewardGraceSeconds", SettingKind::Double, 1.0, 0, 10,
         "real seconds a rewarded video closed without its reward waits for a late reward before it "
         "counts as skipped"},
        {"debugPassPhraseHash", SettingKind::String, "", 0, 0,
         "libsodium crypto_pwhash_str hash of the debug panel's pass phrase; empty accepts none"},
        {"languageOverride", SettingKind::String, "", 0, 0,
         "the interface language of this run, a text folder (\"zhtw\") or a language tag (\"fr_FR\"), "
         "before the player's choice and the device's; empty follows those"},
        {"adSimLoadDelaySeconds", SettingKind::Double, 1.0, 0, 600,
         "ad simulator: real seconds from a load request to its loaded or failed event"},
        {"adSimFillRate", SettingKind::Double, 1.0, 0, 1,
         "ad simulator: the share of loads that get an ad (0: none, 1: every one)"},
        {"adSimRewardedScript", SettingKind::String, "", 0, 0,
         "ad simulator: outcomes of successive rewarded videos, comma-separated, cycled "
         "(\"complete\", \"skip\", \"fail\", \"late\": rewarded after the close); empty: every video completes"},
        {"adSimInterstitialScript", SettingKind::String, "", 0, 0,
         "ad simulator: outcomes of successive interstitials, comma-separated, cycled (\"show\", \"fail\"); "
         "empty: every one shows"},
        {"adSimAdSeconds", SettingKind::Double, 5.0, 0, 120,
         "ad simulator: the countdown of the full-screen placeholder ad before it can be closed"},
        {"adSimLateRewardSeconds", SettingKind::Double, 0.3, 0, 60,
         "ad simulator: real seconds from the close of a \"late\" rewarded video to its reward"},
        {"adSimImpressionRevenue", SettingKind::Double, 0.004, 0, 1000,
         "ad simulator: the revenue in USD that each impression reports"},
        {"textCacheBudgetMiB", SettingKind::Int, 4, 1, 1024,
         "MiB of rendered label images kept for reuse, least recently used evicted first; an image drawn "
         "in the current frame is kept even beyond it"},
        {"renderer", SettingKind::String, "auto", 0, 0,
         "the window's renderer: \"accelerated\", \"software\", or \"auto\" (accelerated unless its GL driver "
         "rasterises on the CPU); --renderer overrides it",
         {"auto", "accelerated", "software"}},
        {"adSimSeed", SettingKind::Int, 0, 0, 0, "ad simulator: seed of the fill draws; 0 draws a new one each run"},
        {"analyticsDependencyDelaySeconds", SettingKind::Double, 0.5, 0, 600,
         "analytics sink: real seconds the dependency check takes on its worker thread"},
        {"analyticsDependencyStatus", SettingKind::String, "Available", 0, 0,
         "analytics sink: the status name the dependency check reports; \"Available\" is success, "
         "any other name a failure with that status"},
    };
    return known;
}

std::optional<std::string> Settings::ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Only an unset variable gives nothing. One that is set but empty comes back as an empty text
    // and can blank a String setting.
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string out = "VELMORA_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The character functions need an unsigned char value; a negative char would be undefined
        // behaviour.
        unsigned char c = static_cast<unsigned char>(key[i]);
        // A capital starts a word after a lower-case letter or digit, or when a lower-case letter
        // follows it, so a run of capitals stays together: "httpURLPath" would give HTTP_URL_PATH.
        // By the same rule "textCacheBudgetMiB" becomes VELMORA_TEXT_CACHE_BUDGET_MI_B, with the
        // last B split off.
        bool wordStart = i > 0 && std::isupper(c) &&
                         (std::islower(static_cast<unsigned char>(key[i - 1])) ||
                          std::isdigit(static_cast<unsigned char>(key[i - 1])) ||
                          (i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1]))));
        if (wordStart) out += '_';
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

Settings::Settings() {
    // Gives every declared key an entry, which Value() relies on when it reads the map without
    // checking the lookup.
    for (const SettingRule& rule : Known()) values_.emplace(std::string(rule.key), rule.defaultValue);
}

Settings Settings::Load(const std::filesystem::path& file, const Environment& env) {
    // Binary mode keeps the bytes as they are on disk, so the parser's byte positions count the
    // file's own bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError(fmt::format("{}: cannot be read", file.string()));
    std::string text{std::istreambuf_iterator<char>(in), {}};
    json root;
    try {
        vel::CheckJsonDepth(text);
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw SettingsError(fmt::format("{}:{}: not valid JSON ({})", file.string(), LineOf(text, e.byte > 0 ? e.byte - 1 : 0), e.what()));
    }
    // Valid JSON of another shape, such as a list or null, fails the whole load, whereas a bad
    // entry inside the object costs only that entry.
    if (!root.is_object()) throw SettingsError(fmt::format("{}: must hold one JSON object of settings", file.string()));

    // Starts from the defaults, so a key that is missing, or skipped below, keeps its default.
    Settings settings;
    for (auto& [key, value] : root.items()) {
        const SettingRule* rule = Find(key);
        if (!rule) {
            Log::Warningf("{}: unknown setting \"{}\" is ignored", file.string(), key);
            continue;
        }
        if (std::string problem = Problem(*rule, value); !problem.empty()) {
            Log::Errorf("{}: {}; the default {} is used", file.string(), problem, rule->defaultValue.dump());
            continue;
        }
        settings.values_[key] = value;
    }
    // Comes after the file so that the environment wins; a variable that is refused leaves the
    // file's value in place.
    settings.ApplyEnvironment(env, file.string());
    return settings;
}

void Settings::ApplyEnvironment(const Environment& env, const std::string& where) {
    // An empty function leaves the environment out altogether; calling it would throw.
    if (!env) return;
    for (const SettingRule& rule : Known()) {
        std::string name = EnvironmentName(rule.key);
        std::optional<std::string> text = env(name);
        if (!text) continue;
        std::optional<json> value = FromEnvironment(rule, *text);
        // Covers two failures with one message path. For the HTTP timeout, "abc" gives no value at
        // all, while "700" parses but lies above 600. A missing value always yields a non-empty
        // problem, so the dereference at the end of the loop is reached only with a value.
        std::string problem = value ? Problem(rule, *value) : fmt::format("\"{}\" must be {}{}, not \"{}\"", rule.key,
                                                                          KindName(rule.kind), RangeText(rule), *text);
        if (!problem.empty()) {
            Log::Errorf("environment {} (over {}): {}; it is ignored", name, where, problem);
            continue;
        }
        values_[std::string(rule.key)] = *value;
    }
}

Settings& Settings::Current() {
    Engine& engine = Engine::Current();
    CurrentSettings& current = engine.Static<CurrentSettings>();
    // Later calls return the same object without reading the file again, so changes made with
    // Set() last and edits to the file are not noticed.
    if (current.settings) return *current.settings;
    for (const std::filesystem::path& root : engine.assetRoots()) {
        std::filesystem::path file = root / "settings.json";
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as having no file and the
        // search moves on to the next root instead of throwing.
        if (!std::filesystem::exists(file, ec)) continue;
        try {
            current.settings = Load(file);
        } catch (const SettingsError& e) {
            // A broken file ends the search: later roots are not tried. Load threw before it
            // reached the environment, so the overrides are applied here to fresh defaults.
            Log::Errorf("{}; the built-in defaults are used", e.what());
            current.settings.emplace();
            current.settings->ApplyEnvironment(ProcessEnvironment, "the defaults");
        }
        return *current.settings;
    }
    Log::Error("no settings.json in any asset root; the built-in defaults are used");
    current.settings.emplace();
    current.settings->ApplyEnvironment(ProcessEnvironment, "the defaults");
    return *current.settings;
}

const json& Settings::Value(std::string_view key, SettingKind kind) const {
    const SettingRule* rule = Find(key);
    // Thrown even though the caller could be given a default, so that a misspelt key shows up at
    // its first use.
    if (!rule) throw std::logic_error(fmt::format("no setting \"{}\" is declared", key));
    if (rule->kind != kind)
        throw std::logic_error(fmt::format("setting \"{}\" is {}, not {}", key, KindName(rule->kind), KindName(kind)));
    // The constructor stored every declared key and nothing removes one, so the lookup finds an
    // entry. The values were checked on the way in, so the getters' conversions match what is
    // stored.
    return values_.find(key)->second;
}

std::string Settings::GetString(std::string_view key) const { return Value(key, SettingKind::String).get<std::string>(); }
int Settings::GetInt(std::string_view key) const { return Value(key, SettingKind::Int).get<int>(); }
double Settings::GetDouble(std::string_view key) const { return Value(key, SettingKind::Double).get<double>(); }
bool Settings::GetBool(std::string_view key) const { return Value(key, SettingKind::Bool).get<bool>(); }
std::vector<std::string> Settings::GetStringList(std::string_view key) const {
    return Value(key, SettingKind::StringList).get<std::vector<std::string>>();
}

void Settings::Set(std::string_view key, const json& value) {
    const SettingRule* rule = Find(key);
    if (!rule) throw std::invalid_argument(fmt::format("no setting \"{}\" is declared", key));
    // Unlike Load, which logs and goes on, this throws; the check precedes the assignment, so a
    // refused value leaves the old one untouched.
    if (std::string problem = Problem(*rule, value); !problem.empty()) throw std::invalid_argument(problem);
    values_[std::string(key)] = value;
}

}  // namespace vel
