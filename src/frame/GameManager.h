#pragma once
// The persistent game service: owns the player record, sets the frame rate, keeps the interface
// languages, draws the player's test segment, moves the player on to the next level, loads the
// game's scenes, and saves the record when the application pauses or quits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/DataCreatePlayer.h"
#include "frame/ISegment.h"
#include "frame/Language.h"
#include "frame/SingletonMonoDontDestroy.h"
#include "frame/TypeScene.h"
#include "platform/core/Fields.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Korvel::Localization {
class Localization;
}

class GameManager : public SingletonMonoDontDestroy<GameManager> {
public:
    static constexpr const char* SCENE_BATTLE = "ModePlay";
    static constexpr const char* SCENE_MAIN_MENU = "Home";

    /// The player record; null until LoadPlayerCreated. Shared so that the wallet's bound lists
    /// stay valid while a reload replaces it.
    std::shared_ptr<DataCreatePlayer> dataCreatePlayer;
    vel::Subscription IRequestInterstitialAds;
    bool isTest = false;
    vel::Ref<vel::GameObject> reporter;  ///< the on-screen log, shown in test mode
    std::unique_ptr<ISegment> segment;
    std::vector<Language> systemLanguages;
    /// The run's localization (it outlives the game manager); set by the start-up scene, null before.
    Korvel::Localization::Localization* localization = nullptr;

    /// Frame rate 60, the 5-second interstitial poll (one, however often Init runs), the languages.
    void Init();
    /// Loads the record, counts the login day, binds the wallet, draws the test segment.
    void LoadPlayerCreated();
    /// Writes the record and flushes the protected store. Without a record: an error line, nothing written.
    void SaveDataCreatePlayer();
    /// Called by the daily check when a new calendar day begins; nothing in the record changes.
    void NewDay();
    /// Moves on from a won level in the play scene: the next level after the furthest reached
    /// (level 1 after the last), the completed count +1, save, UpdateLevel, the hand back below
    /// the screen, the level-complete interstitial (its answer is not waited for), the next level
    /// loaded, retry count 0. Without levels in the scene it logs and leaves the record as it is.
    void CompleteLevel();
    /// The same among `levelCount` levels when no play scene is open: the record's steps, the
    /// interstitial and the retry count only.
    void CompleteLevel(std::int32_t levelCount);
    /// Whether to offer the rating: not rated yet and the completed count is a multiple of 5.
    bool CheckRate() const;
    /// Test mode on, for the rest of the run; shows the on-screen log.
    void SetCheat();
    /// "ModePlay" for Gameplay, "Home" for MainMenu; any other value does nothing.
    void LoadScene(TypeScene typeScene);
    static bool IsEditor();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Fields(vel::FieldVisitor& f) override { f("reporter", reporter); }

private:
    void SetupSegment();
    std::unique_ptr<ISegment> GetInstanceSegment(std::int32_t id);
    void CheckLoginDay();
    /// The interstitial poll's tick: asks for an interstitial when the network has none loaded.
    void RequestInterstitialAds();
    bool AdvanceRecord(std::int32_t levelCount);
    void RequestLevelCompleteInterstitial();
    vel::Routine LoadYourAsyncScene(std::string sceneName);
};
