#pragma once
// The tracking service: owns the analytics reporter and says when the analytics SDK is ready.
// The SDK's dependency check completes on a worker thread; its outcome is handed to the main
// thread, so that switching to ready and flushing the cache happen between two logged events.
#include <memory>

#include "analytics/FirebaseTrackingBase.h"
#include "frame/SingletonMonoDontDestroy.h"
#include "platform/analytics/AnalyticsSdk.h"

class BaseTracking : public SingletonMonoDontDestroy<BaseTracking> {
public:
    /// Makes the reporter and starts the SDK's dependency check. A second call keeps the reporter,
    /// its cache and its readiness.
    virtual void Init();
    /// False only inside the development editor: then nothing is sent or cached.
    bool IsValidTracking() const;
    bool IsReady() const { return isReady_; }
    /// The reporter; null before Init.
    FirebaseTrackingBase* firebase() const { return _firebase.get(); }

protected:
    BaseTracking() = default;
    std::unique_ptr<FirebaseTrackingBase> _firebase;

private:
    void OnDependencies(vel::DependencyStatus status);
    bool isReady_ = false;  // main thread only
};
