#pragma once
// The play scene with its HUD, as a player meets it: taps go through the scripted input at the
// centre of a control's rectangle, ads come from the simulator on short timings, and pictures go
// beside the test executable.
#include <memory>
#include <string>

#include "play/PlayStartup.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/core/Input.h"
#include "platform/scene/SceneScreenshot.h"
#include "platform/ui/UiRect.h"
#include "resources/ResourcesUtil.h"
#include "screens/EndGameWindow.h"
#include "screens/HUDPanelController.h"

namespace play_test {

class HudTest : public PlayTest {
protected:
    static constexpr double kLoad = 0.2, kAd = 0.5, kLate = 0.2, kGrace = 0.3;
    /// Long enough for any outcome of a video started now to have reached the game.
    static constexpr double kVideo = kAd + kLate + kGrace + 0.3;

    HudTest() {
        vel::Settings::Current().Set("adRewardGraceSeconds", kGrace);
        vel::AdSimulatorOptions options = sim().Options();
        options.loadDelaySeconds = kLoad;
        options.adSeconds = kAd;
        options.lateRewardSeconds = kLate;
        options.fillRate = 1;
        sim().SetOptions(options);
    }

    vel::AdNetworkSimulator& sim() { return vel::AdNetworkSimulator::Current(); }
    HUDPanelController& hud() { return *levels().uiPanelControl; }
    EndGameWindow& window() { return *hud()._endGameWindow; }
    vel::GameObject& Part(const std::string& path) {
        vel::Transform* found = hud().transform().Find(path);
        if (!found) throw std::runtime_error("the HUD has no " + path);
        return found->gameObject();
    }

    /// Opens the play scene and lets the first rewarded video load.
    void Open() {
        StartAndPlay();
        Run(kLoad + 0.1);
    }
    /// Frames for `seconds`, letting the ad SDK's thread catch up after each one.
    void Run(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine().Tick();
            ASSERT_TRUE(sim().WaitDelivered());
        }
    }
    void FillRate(double rate) {
        vel::AdSimulatorOptions options = sim().Options();
        options.fillRate = rate;
        sim().SetOptions(options);
    }

    static vel::Vector2 CentreOf(vel::GameObject& object) {
        vel::Rect r = vel::ComputeLayout(object).ScreenBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void TapAt(vel::Vector2 at) {
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Tap(at);
        engine().input().Play(script);
        Run(3.0 / 60);
    }
    void Tap(vel::GameObject& control) { TapAt(CentreOf(control)); }
    void Tap(const std::string& hudPath) { Tap(Part(hudPath)); }

    std::int64_t Coins() { return ResourcesUtil::Instance()->GetResourceGold(); }
    void SetCoins(std::int64_t coins) {
        ResourcesUtil& wallet = *ResourcesUtil::Instance();
        constexpr auto gold = static_cast<std::int32_t>(TypeResourcesValue::Gold);
        std::int64_t have = wallet.GetResourceGold();
        if (have < coins) wallet.AddResource(TypeResources::Resources, gold, coins - have, "test", false, true);
        if (have > coins) wallet.SubResource(TypeResources::Resources, gold, have - coins, "test", "", true);
    }

    /// A clip of this name is sounding in any category (the button click is an interface sound).
    static bool SoundingAnywhere(std::string_view clipName) {
        using Korvel::Sound::SoundManager;
        for (auto* map : {&SoundManager::soundsAudio(), &SoundManager::UISoundsAudio(), &SoundManager::musicAudio()})
            for (const auto& [id, audio] : *map)
                if (audio->Clip && audio->Clip->name() == clipName && audio->AudioSource() &&
                    audio->AudioSource()->isPlaying())
                    return true;
        return false;
    }
    bool Shown(const std::string& hudPath) { return Part(hudPath).activeInHierarchy(); }
    std::string HintText() { return hud().textHint->text; }

    std::string Shot(const std::string& name) {
        std::string path = vel::test::OutputPath(name).string();
        EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), path));
        return path;
    }
};

}  // namespace play_test
