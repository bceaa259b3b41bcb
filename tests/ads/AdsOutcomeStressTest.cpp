// Interstitial and rewarded requests a few frames apart, their outcomes fired from another thread
// in every order the network can produce: each request's own responses run, once.
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"

using namespace vel;
using Names = std::vector<std::string>;
using Action = std::function<void()>;

namespace {

// Shows nothing: hands every request's entry points to the test, which plays the network.
class ScriptedNetwork : public AdvertisementManager {
public:
    struct Shown {
        Action success, failed, skipped;
    };
    std::vector<Shown> videos, interstitials;

    bool IsReadyVideo() const override { return true; }
    bool IsLoadedInterstitial() override { return true; }
    void Init() override {}
    void ShowVideo(Action finished, Action failed, Action skipped) override {
        videos.push_back({std::move(finished), std::move(failed), std::move(skipped)});
    }
    void RequestInterstitial() override {}
    void ShowInterstitial(Action success, Action failed) override {
        interstitials.push_back({std::move(success), std::move(failed), nullptr});
    }
    void LoadAds() override {}
    void LoadBanner() override {}
    void DestroyBanner() override {}
};

// What the network does with one rewarded video.
enum class Video { RewardBeforeClose, RewardAfterClose, CloseWithoutReward, Failure };

int Rounds() {
    // A longer run on demand: VELMORA_ADS_STRESS_ROUNDS=100000.
    const char* text = std::getenv("VELMORA_ADS_STRESS_ROUNDS");
    return text ? std::atoi(text) : 400;
}

class AdsOutcomeStressTest : public ads_test::AdsTest {
protected:
    AdsOutcomeStressTest() {
        GameObject& object = engine().CreateObject("network");
        network_ = &object.AddComponent<ScriptedNetwork>();
        engine().DontDestroyOnLoad(object);
    }
    AdsManager& ads() { return *AdsManager::Instance(); }

    /// Runs `fn` on a thread of its own, as the SDK would, and waits for it.
    static void FromWorker(const Action& fn) { std::thread(fn).join(); }

    ScriptedNetwork* network_ = nullptr;
    Names ran_;
};

TEST_F(AdsOutcomeStressTest, EveryRequestRunsItsOwnOutcomeExactlyOnce) {
    ASSERT_EQ(AdvertisementManager::Instance(), network_);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mt19937 random(20261226);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int offMainThread = 0, badRounds = 0;
    const int rounds = Rounds();

    for (int round = 0; round < rounds; ++round) {
        const std::string tag = std::to_string(round);
        const std::string v = "v" + tag, i = "i" + tag;
        const Video video = static_cast<Video>(below(4));
        const bool interstitialShows = below(2) == 0;
        const bool videoFirst = below(2) == 0;
        const int gap = below(7);  // frames between the two requests
        ran_.clear();
        calls_.clear();

        // frame → work for that frame
        std::multimap<int, Action> plan;
        bool interstitialRequested = false, blockedAtRequest = false;
        auto finishRan = [&] { return std::find(ran_.begin(), ran_.end(), "finish:" + v) != ran_.end(); };
        auto requestVideo = [&, v] {
            ads().ShowRewardVideo(
                "stress", v,
                [&, v] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    ran_.push_back("finish:" + v);
                },
                [&, v] { ran_.push_back("failed:" + v); }, [&, v] { ran_.push_back("skipped:" + v); });
        };
        auto requestInterstitial = [&, i] {
            blockedAtRequest = finishRan();  // a paid video blocks interstitials for 10 s
            interstitialRequested = ads().ShowInterstitialAds("stress", i);
        };
        const int videoAt = videoFirst ? 0 : gap, interstitialAt = videoFirst ? gap : 0;
        plan.emplace(videoAt, requestVideo);
        plan.emplace(interstitialAt, requestInterstitial);

        // The outcomes, fired from another thread some frames after their request.
        const std::size_t videoIndex = network_->videos.size(), interstitialIndex = network_->interstitials.size();
        auto fireVideo = [this, videoIndex](Action ScriptedNetwork::Shown::*which) {
            return [this, videoIndex, which] { FromWorker(network_->videos.at(videoIndex).*which); };
        };
        const int videoOutcomeAt = videoAt + 1 + below(8);
        switch (video) {
            case Video::RewardBeforeClose:
                plan.emplace(videoOutcomeAt, fireVideo(&ScriptedNetwork::Shown::success));
                break;
            case Video::RewardAfterClose:  // within the network's grace time, often after the other ad's outcome
                plan.emplace(videoOutcomeAt + 10 + below(30), fireVideo(&ScriptedNetwork::Shown::success));
                break;
            case Video::CloseWithoutReward: plan.emplace(videoOutcomeAt, fireVideo(&ScriptedNetwork::Shown::skipped)); break;
            case Video::Failure: plan.emplace(videoOutcomeAt, fireVideo(&ScriptedNetwork::Shown::failed)); break;
        }
        // A stray second outcome of the same video must find nothing left to run.
        if (below(4) == 0) plan.emplace(videoOutcomeAt + 45, fireVideo(&ScriptedNetwork::Shown::skipped));
        plan.emplace(interstitialAt + 1 + below(8), [this, interstitialIndex, interstitialShows] {
            if (interstitialIndex >= network_->interstitials.size()) return;  // it was blocked
            auto& shown = network_->interstitials[interstitialIndex];
            FromWorker(interstitialShows ? shown.success : shown.failed);
        });
        // A very late outcome of the previous round's requests runs nothing.
        if (round > 0 && below(3) == 0) {
            plan.emplace(below(10), [this, videoIndex] { FromWorker(network_->videos.at(videoIndex - 1).success); });
            plan.emplace(below(10), [this, interstitialIndex] {
                if (interstitialIndex > 0) FromWorker(network_->interstitials.at(interstitialIndex - 1).success);
            });
        }

        const int last = plan.rbegin()->first + 4;
        for (int frame = 0; frame <= last; ++frame) {
            auto [from, to] = plan.equal_range(frame);
            for (auto it = from; it != to; ++it) it->second();
            engine().Tick();
        }

        // What this round's two requests ran, against what their outcomes call for.
        Names got, want;
        for (const std::string& r : ran_) got.push_back(r);
        for (const std::string& c : calls_)
            if (c.find("_success:") != std::string::npos || c.find("_fail:") != std::string::npos ||
                c.find("_skip:") != std::string::npos)
                got.push_back(c);
        switch (video) {
            case Video::RewardBeforeClose:
            case Video::RewardAfterClose: want = {"finish:" + v, "ad_rv_success:stress:" + v}; break;
            case Video::CloseWithoutReward: want = {"skipped:" + v, "ad_rv_skip:stress:" + v}; break;
            case Video::Failure: want = {"failed:" + v, "ad_rv_fail:stress:" + v}; break;
        }
        if (blockedAtRequest) {
            if (interstitialRequested) want.push_back("an interstitial within the block");
        } else {
            want.push_back((interstitialShows ? "ad_interstitial_success:stress:" : "ad_interstitial_fail:stress:") + i);
        }
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        if (got != want) {
            ++badRounds;
            ADD_FAILURE() << "round " << round << " (video " << static_cast<int>(video) << ", gap " << gap
                          << (videoFirst ? ", video first" : ", interstitial first") << "): ran "
                          << ::testing::PrintToString(got) << ", wanted " << ::testing::PrintToString(want);
            if (badRounds > 5) break;
        }
        // The next round starts unblocked, as it would 10 s later.
        ads().IDelayInterstitialAds.Dispose();
        ads().CanWatchInterstitialAds = true;
    }
    EXPECT_EQ(badRounds, 0);
    EXPECT_EQ(offMainThread, 0);
    std::printf("rounds with a wrong, missing or doubled outcome: %d of %d\n", badRounds, rounds);
}

}  // namespace
