/*
 * Reads the Android key from the settings on waking and chooses between the two keys by running
 * platform.
 */
#include "ads/AdvertisementManager.h"

#include "platform/app/Application.h"
#include "platform/app/Settings.h"

void AdvertisementManager::OnAwake() { appKeyAndroid = vel::Settings::Current().GetString("adAppKey"); }

const std::string& AdvertisementManager::AppKey() const {
    return vel::Application::platform() == vel::RuntimePlatform::IPhonePlayer ? appKeyIos : appKeyAndroid;
}
