#pragma once
// Plain data carried by the ad-mediation SDK's events.
#include <optional>
#include <string>

namespace vel {

/// A load or show failure as the SDK reports it.
struct AdError {
    int code = 0;
    std::string description;
};

/// The placement an ad was shown in, with the reward it grants.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

/// Revenue of one ad impression, reported by the SDK when an ad is seen.
struct ImpressionData {
    std::string adNetwork;     ///< the network that served the ad
    std::string adUnit;        ///< "rewarded_video", "interstitial", "banner"
    std::string instanceName;  ///< the instance of the network that served it
    std::optional<double> revenue;  ///< USD; some impressions carry none

    /// "adNetwork: x, adUnit: y, instanceName: z, revenue: r" for log lines.
    std::string ToString() const;
};

enum class BannerSize { Smart, Banner, Large, Rectangle };
enum class BannerPosition { Top, Bottom };

}  // namespace vel
