#pragma once
// The autoplay bot (`velmora --autoplay`): plays the game through the same input queue as a
// player, at a person's pace. When a level opens for input it plays that level's solution
// (LevelSolution.h says how a level adds one); it answers the end-of-level window (alternating
// "no thanks" and a video claim), the lose window (retry), the rating popup ("not now") and the ad
// simulator's placeholder ad (its close control). It logs each level's start, gesture and result.
// The whole story is two passes: the run ends when level 1 opens for input for the third time
// (or, with `stopAfterLevels`, when a level opens after that many wins). It also ends, as a
// failure (the engine's fatal error, so the command exits with status 1), when the next level
// does not load, has no solution, stays open after every try or shows no result in time.
#include <memory>
#include <string>

#include "app/LevelSolution.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "screens/EndGameWindow.h"

namespace vel {
class Camera;
class Engine;
}

class AutoplayBot : public vel::Component, public BotView {
public:
    /// A level still open this long after the bot's last gesture gets another try.
    static constexpr double kRetrySeconds = 2;
    /// Tries of one level before the run ends: a solution that keeps missing would play forever.
    static constexpr int kMaxTries = 5;
    /// A person's pause after the level opens and between gestures; it also lets what a gesture
    /// showed (a dialog, a button) take part in the next frame's touch tests.
    static constexpr double kPauseSeconds = 0.4;
    /// The story's passes in a whole run: level 1 opens once more at the end.
    static constexpr int kPasses = 2;
    /// A video claimed from the window has this long to play and pay before "no thanks".
    static constexpr double kClaimSeconds = 12;
    /// A person reads a window or an ad's close control for this long before tapping.
    static constexpr double kReadSeconds = 1;
    /// With no window, no ad and no level in play for this long, the next level did not load.
    static constexpr double kNoLevelSeconds = 3;
    /// A level that shows no result this long after it started (its intro or ending stuck) ends the run.
    static constexpr double kLevelSeconds = 120;
    /// With no play scene for this long (a start-up that never reaches it), the run ends.
    static constexpr double kNoPlaySceneSeconds = 60;

    struct Options {
        /// 0: the whole story (two passes). N: the run ends when a level opens for input after N wins.
        int stopAfterLevels = 0;
    };

    /// A bot on a new object that scene loads keep.
    static AutoplayBot& Attach(vel::Engine& engine, Options options);
    static AutoplayBot& Attach(vel::Engine& engine) { return Attach(engine, Options{}); }

    int wins = 0, losses = 0;
    /// Gestures played on a level that was still open after its solution's last gesture.
    int retries = 0;
    /// Windows answered with "no thanks" and with a video claim.
    int noThanks = 0, claims = 0;
    bool ended() const { return ended_; }
    /// The run reached its end rule (not a failure).
    bool finished() const { return finished_; }

    void Update() override;

    // --- BotView ---
    int designId() const override { return designId_; }
    int levelNumber() const override { return levelNumber_; }
    double Now() const override;
    vel::Transform* LevelObject(std::string_view path) override;
    vel::Vector2 LevelPoint(std::string_view path) override;
    vel::Vector2 ScreenOf(vel::Transform& object) override;
    vel::Vector2 ScreenOfWorld(vel::Vector3 world) override;
    bool VideoReady() override;
    vel::Rect ScreenRectOf(vel::Transform& object) override;
    void Play(std::shared_ptr<vel::ScriptedInput> gesture, std::string_view what) override;

private:
    bool GestureRunning() const;
    bool AnswerAd();
    bool AnswerRating();
    bool AnswerWindow();
    void FollowLevel();
    void PlayLevel();
    void NoteResult();
    bool NoteOpening();
    const vel::Camera& LevelCamera();
    void EndRun(const std::string& why, bool finished = false);

    Options options_;

    vel::Ref<vel::GameObject> level_;
    int designId_ = 0, levelNumber_ = 0;
    std::unique_ptr<LevelSolution> solution_;
    bool solutionDone_ = false, resultSaid_ = false, ended_ = false, finished_ = false;
    bool openingSeen_ = false, retrying_ = false, inStep_ = false;
    double openedAt_ = 0, startedAt_ = 0;
    int tries_ = 0;           // retries on the level in play
    int levelOneOpenings_ = 0;
    double lastGestureEnd_ = -1e9;
    double readingSince_ = -1;  // when the bot first saw the window or ad it is about to answer
    double idleSince_ = -1;     // when the bot last saw nothing to do and no level in play
    double ratingSeenAt_ = -1;  // when the rating popup was first seen (or may be tapped again)
    bool wasGesturing_ = false;
    vel::Ref<EndGameWindow> window_;  // the window being answered, and how often this showing
    bool windowShowing_ = false;
    double windowSeenAt_ = 0;
    int windowTries_ = 0;
};
