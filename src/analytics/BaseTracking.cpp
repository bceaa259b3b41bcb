/*
 * Starts the analytics SDK and opens tracking once its dependencies are confirmed. Init creates
 * the reporter, applies the settings and starts an asynchronous check; the result is posted from
 * the SDK's thread to the engine, where OnDependencies marks tracking ready and flushes the cached
 * events.
 */
#include "analytics/BaseTracking.h"

#include <string>

#include "analytics/VelmoraFirebaseTracking.h"
#include "frame/GameManager.h"
#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// The settings name the status as the SDK logs it ("Available", "UpdateRequired") or as the SDK
// reads it ("update_required"); both are accepted.
vel::DependencyStatus StatusSetting(const std::string& text) {
    if (auto parsed = vel::ParseDependencyStatus(text)) return *parsed;
    for (auto status : {vel::DependencyStatus::Available, vel::DependencyStatus::Unavailable,
                        vel::DependencyStatus::UpdateRequired, vel::DependencyStatus::Error}) {
        std::string_view name = vel::DependencyStatusName(status);
        // The lengths are compared first because std::equal reads as many characters from text as
        // name has. "available" matches "Available", as case is ignored.
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return status;
    }
    vel::Log::Warningf("settings: analyticsDependencyStatus \"{}\" is no status of the analytics SDK; taking Error", text);
    return vel::DependencyStatus::Error;
}

void ApplySdkSettings() {
    vel::Settings& settings = vel::Settings::Current();
    vel::AnalyticsOptions options;
    options.dependencyDelaySeconds = settings.GetDouble("analyticsDependencyDelaySeconds");
    options.dependencyStatus = StatusSetting(settings.GetString("analyticsDependencyStatus"));
    vel::AnalyticsSdk::Current().SetOptions(options);
}

}  // namespace

bool BaseTracking::IsValidTracking() const { return !GameManager::IsEditor(); }

void BaseTracking::Init() {
    // The reporter doubles as the mark that Init has run, so a second call starts no second check.
    if (_firebase) return;
    _firebase = std::make_unique<VelmoraFirebaseTracking>(*this);
    // Must come before the check below, which is to run with these options.
    ApplySdkSettings();
    vel::Engine& world = engine();
    vel::Ref<BaseTracking> self(this);
    vel::AnalyticsSdk::Current().CheckAndFixDependenciesAsync([&world, self](vel::DependencyStatus status) {
        // On the SDK's worker thread: only hand the outcome over.
        world.Post([self, status] {
            if (BaseTracking* tracking = self.get()) tracking->OnDependencies(status);
        });
    });
}

void BaseTracking::OnDependencies(vel::DependencyStatus status) {
    // Any other status leaves isReady_ unset and the cached events unsent, and nothing here
    // repeats the check.
    if (status != vel::DependencyStatus::Available) {
        vel::Log::Errorf("Could not resolve all Firebase dependencies: {}", vel::DependencyStatusName(status));
        return;
    }
    isReady_ = true;
    if (_firebase) _firebase->PushEventCachedToServer();
}
