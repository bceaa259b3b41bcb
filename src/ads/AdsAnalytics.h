#pragma once
// What the ad services report to the analytics reporter and count in the player record, behind a
// seam until those pieces exist: the engine's instance does nothing (and counts in memory), and
// the reporter and the record replace it with AdsAnalytics::Set.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdsAnalytics {
public:
    virtual ~AdsAnalytics() = default;

    /// The current engine's instance; a default one until Set replaces it.
    static AdsAnalytics& Current();
    static void Set(std::unique_ptr<AdsAnalytics> analytics);

    // --- the analytics reporter ---
    virtual void EventAdsCheck(const std::string& eventName, const std::string& location,
                               const std::string& buttonName) {
        (void)eventName, (void)location, (void)buttonName;
    }
    virtual void EventAdsImpression(const std::string& category, const std::string& type, const std::string& source,
                                    bool success, const std::vector<std::pair<std::string, std::string>>& custom) {
        (void)category, (void)type, (void)source, (void)success, (void)custom;
    }
    virtual void AdsComplete10() {}
    virtual void AdsComplete20() {}

    // --- the player record and the game manager ---
    virtual int interstitialAds() const { return interstitialAds_; }
    /// The record's InterstititialAdsCount property (also sets the user property "inter_watched").
    virtual void SetInterstititialAdsCount(int value) { interstitialAds_ = value; }
    virtual int numberAds() const { return numberAds_; }
    /// The record's NumberAds property (also sets the user property "rv_watched").
    virtual void SetNumberAds(int value) { numberAds_ = value; }
    virtual void SetIsRate(bool value) { isRate_ = value; }
    virtual bool isRate() const { return isRate_; }
    /// The game manager's debug mode.
    virtual bool isTest() const { return false; }

private:
    int interstitialAds_ = 0, numberAds_ = 0;
    bool isRate_ = false;
};
