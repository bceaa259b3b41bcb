#pragma once
// What the ad services report to the analytics reporter and count in the player record. The
// engine's instance is GameAdsAnalytics, which forwards to the tracking service's reporter and to
// the game manager's record; tests put their own in with AdsAnalytics::Set.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdsAnalytics {
public:
    using CustomParams = std::vector<std::pair<std::string, std::string>>;

    virtual ~AdsAnalytics() = default;

    /// The current engine's instance; a GameAdsAnalytics until Set replaces it.
    static AdsAnalytics& Current();
    /// Null puts the game's own forwarding back.
    static void Set(std::unique_ptr<AdsAnalytics> analytics);

    // --- the analytics reporter ---
    virtual void EventAdsCheck(const std::string& eventName, const std::string& location,
                               const std::string& buttonName) = 0;
    /// `type` is the name of an AdsType value ("Intersititial").
    virtual void EventAdsImpression(const std::string& category, const std::string& type, const std::string& source,
                                    bool success, const CustomParams& custom) = 0;
    virtual void AdsComplete10() = 0;
    virtual void AdsComplete20() = 0;

    // --- the player record and the game manager ---
    virtual int interstitialAds() const = 0;
    /// The record's InterstititialAdsCount property (also sets the user property "inter_watched").
    virtual void SetInterstititialAdsCount(int value) = 0;
    virtual int numberAds() const = 0;
    /// The record's NumberAds property (also sets the user property "rv_watched").
    virtual void SetNumberAds(int value) = 0;
    virtual void SetIsRate(bool value) = 0;
    virtual bool isRate() const = 0;
    /// The game manager's debug mode.
    virtual bool isTest() const = 0;
};
