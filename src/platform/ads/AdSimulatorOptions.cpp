/*
 * Turns the "adSim..." settings into one AdSimulatorOptions value. Two word tables tie script
 * words to outcomes and serve both directions: parsing a word and naming an outcome. FromSettings
 * copies the numbers and has ReadScript split each script at commas, passing every trimmed item to
 * the parser for that ad kind. A script is taken whole or not at all, so a caller doesn't see a
 * half-read one.
 */
#include "platform/ads/AdSimulatorOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/app/Settings.h"
#include "platform/core/Log.h"

namespace vel {
namespace {

// Searched by word when parsing and by outcome when naming, with the first match winning, so a
// word or an outcome should have only one entry.
constexpr std::array<std::pair<std::string_view, RewardedOutcome>, 4> kRewardedWords{{
    {"complete", RewardedOutcome::Complete},
    {"skip", RewardedOutcome::Skip},
    {"fail", RewardedOutcome::Fail},
    {"late", RewardedOutcome::LateReward},
}};
constexpr std::array<std::pair<std::string_view, InterstitialOutcome>, 2> kInterstitialWords{{
    {"show", InterstitialOutcome::Show},
    {"fail", InterstitialOutcome::Fail},
}};

// Returns a view into the caller's characters, so it lives only as long as they do. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

/// The comma-separated words of `key` read with `parse`; empty (with an error line) at the first
/// word that is not an outcome.
template <class Outcome, class Parse>
std::vector<Outcome> ReadScript(const Settings& settings, std::string_view key, Parse parse) {
    std::string text = settings.GetString(key);
    std::vector<Outcome> script;
    // A blank setting must leave here: the loop would read it as one empty item and report an
    // error.
    if (Trimmed(text).empty()) return script;
    std::string_view rest = text;
    for (int index = 1;; ++index) {
        std::size_t comma = rest.find(',');
        // Without a comma, find gives npos and substr takes all that is left. "skip, late" yields
        // "skip", then "late" once the space is trimmed.
        std::string_view word = Trimmed(rest.substr(0, comma));
        std::optional<Outcome> outcome = parse(word);
        // An empty item matches no word either, so "skip," is refused at item 2 and the outcome
        // already collected is discarded.
        if (!outcome) {
            Log::Errorf("setting \"{}\": item {} \"{}\" is not an outcome; every ad plays normally", key, index, word);
            return {};
        }
        script.push_back(*outcome);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return script;
}

}  // namespace

std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view word) {
    for (auto& [name, outcome] : kRewardedWords)
        if (name == word) return outcome;
    return std::nullopt;
}

std::optional<InterstitialOutcome> ParseInterstitialOutcome(std::string_view word) {
    for (auto& [name, outcome] : kInterstitialWords)
        if (name == word) return outcome;
    return std::nullopt;
}

std::string_view OutcomeName(RewardedOutcome outcome) {
    for (auto& [name, value] : kRewardedWords)
        if (value == outcome) return name;
    // Reached only by a value that has no table entry; callers get printable text rather than an
    // error.
    return "?";
}

std::string_view OutcomeName(InterstitialOutcome outcome) {
    for (auto& [name, value] : kInterstitialWords)
        if (value == outcome) return name;
    return "?";
}

AdSimulatorOptions AdSimulatorOptions::FromSettings(const Settings& settings) {
    AdSimulatorOptions options;
    options.loadDelaySeconds = settings.GetDouble("adSimLoadDelaySeconds");
    options.fillRate = settings.GetDouble("adSimFillRate");
    // The scripts are read independently, so a bad word in one leaves the other in force.
    options.rewardedScript = ReadScript<RewardedOutcome>(settings, "adSimRewardedScript", ParseRewardedOutcome);
    options.interstitialScript =
        ReadScript<InterstitialOutcome>(settings, "adSimInterstitialScript", ParseInterstitialOutcome);
    options.adSeconds = settings.GetDouble("adSimAdSeconds");
    options.lateRewardSeconds = settings.GetDouble("adSimLateRewardSeconds");
    options.impressionRevenue = settings.GetDouble("adSimImpressionRevenue");
    options.seed = static_cast<unsigned>(settings.GetInt("adSimSeed"));
    return options;
}

}  // namespace vel
