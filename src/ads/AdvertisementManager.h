#pragma once
// The game's ad network service, reached as AdvertisementManager::Instance(); the template
// "Managers/AdvertisementManager" holds the concrete AdvertisementService.
#include <functional>
#include <string>

#include "frame/SingletonMonoDontDestroy.h"

class AdvertisementManager : public SingletonMonoDontDestroy<AdvertisementManager> {
public:
    using Action = std::function<void()>;

    /// Empty: the game ships on Android.
    std::string appKeyIos;
    /// The "adAppKey" setting, read when the service wakes. A credential: never logged.
    std::string appKeyAndroid;

    virtual bool TestMode() const { return testMode_; }
    virtual void set_TestMode(bool value) { testMode_ = value; }
    virtual bool IsReadyVideo() const { return isReadyVideo_; }
    virtual void set_IsReadyVideo(bool value) { isReadyVideo_ = value; }
    virtual bool IsLoadedInterstitial() { return isLoadedInterstitial_; }
    virtual void set_IsLoadedInterstitial(bool value) { isLoadedInterstitial_ = value; }

    virtual void Init() = 0;
    virtual void ShowVideo(Action finished, Action failed, Action skipped) = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial(Action success, Action failed) = 0;
    virtual void LoadAds() = 0;
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;

    /// The iOS key on an iOS device, the Android key everywhere else.
    const std::string& AppKey() const;

protected:
    void OnAwake() override;

private:
    bool testMode_ = false;
    bool isReadyVideo_ = false;
    bool isLoadedInterstitial_ = false;
};
