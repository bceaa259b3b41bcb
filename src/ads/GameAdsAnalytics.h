#pragma once
// The ad services' reports and counts as the game makes them: events through the tracking
// service's reporter (BaseTracking::Instance()->firebase()), counters and the rating flag in the
// game manager's player record, debug mode from the game manager. Main thread only.
//
// The counters are not saved here: the record's next save (a wallet add, a completed level, a
// pause or the quit) stores them.
#include "ads/AdsAnalytics.h"

class DataCreatePlayer;
class FirebaseTrackingBase;

class GameAdsAnalytics final : public AdsAnalytics {
public:
    void EventAdsCheck(const std::string& eventName, const std::string& location,
                       const std::string& buttonName) override;
    void EventAdsImpression(const std::string& category, const std::string& type, const std::string& source,
                            bool success, const CustomParams& custom) override;
    void AdsComplete10() override;
    void AdsComplete20() override;

    int interstitialAds() const override;
    void SetInterstititialAdsCount(int value) override;
    int numberAds() const override;
    void SetNumberAds(int value) override;
    void SetIsRate(bool value) override;
    bool isRate() const override;
    bool isTest() const override;

private:
    /// The reporter; null (with a warning naming `what`) before the tracking service has started.
    static FirebaseTrackingBase* Reporter(const std::string& what);
    /// The record; null (with an error naming `what`) before the game manager has loaded it.
    static DataCreatePlayer* Record(const char* what);
};
