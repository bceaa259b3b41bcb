#pragma once
// The ad network simulator's knobs, read from the "adSim..." settings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

class Settings;

/// What one rewarded video does once shown.
enum class RewardedOutcome {
    Complete,    ///< opened, ended, rewarded, then closed
    Skip,        ///< opened, closed without a reward
    Fail,        ///< show failed
    LateReward,  ///< opened, ended, closed, and the reward only after the close
};
/// What one interstitial does once shown.
enum class InterstitialOutcome { Show, Fail };

/// "complete", "skip", "fail", "late"; nothing for any other word.
std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view word);
/// "show", "fail"; nothing for any other word.
std::optional<InterstitialOutcome> ParseInterstitialOutcome(std::string_view word);
std::string_view OutcomeName(RewardedOutcome outcome);
std::string_view OutcomeName(InterstitialOutcome outcome);

struct AdSimulatorOptions {
    double loadDelaySeconds = 1.0;     ///< "adSimLoadDelaySeconds": request → loaded or failed
    double fillRate = 1.0;             ///< "adSimFillRate": share of loads that get an ad
    std::vector<RewardedOutcome> rewardedScript;          ///< "adSimRewardedScript", cycled; empty: complete
    std::vector<InterstitialOutcome> interstitialScript;  ///< "adSimInterstitialScript", cycled; empty: show
    double adSeconds = 5.0;            ///< "adSimAdSeconds": countdown before the ad can close
    double lateRewardSeconds = 0.3;    ///< "adSimLateRewardSeconds": close → late reward
    double impressionRevenue = 0.004;  ///< "adSimImpressionRevenue": USD per impression
    unsigned seed = 0;                 ///< "adSimSeed": 0 draws a new seed

    /// Reads the settings. A script with an unknown word is refused with an error line naming the
    /// setting and the word, and the default (empty) script is used.
    static AdSimulatorOptions FromSettings(const Settings& settings);
};

}  // namespace vel
