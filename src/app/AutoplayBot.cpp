/*
 * Plays the game unattended by tapping the screen as a player would. Each Update first brings the
 * notes about the level and its result up to date, then deals with one thing at most: an ad, the
 * rating popup, the end-of-level window or, when none of these is in the way, the level itself
 * through the solution made for its design. Every tap goes through Play, and while a gesture runs
 * nothing else is decided. The waits all use the clock of Now, with -1 marking a wait that has not
 * begun. EndRun stops the bot, either as a finished run or as a failure of the engine.
 */
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "frame/GameManager.h"
#include "frame/LevelBaseController.h"
#include "frame/LevelManager.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/UiRect.h"
#include "screens/EndGameWindow.h"
#include "screens/RatePopup.h"
#include "screens/HUDPanelController.h"

namespace {

constexpr vel::Vector2 kScreenCentre{vel::Input::kScreenWidth / 2, vel::Input::kScreenHeight / 2};

// The play scene's level manager, never made on demand: other scenes have none.
LevelManager* Levels() { return vel::Engine::Current().FindObjectOfType<LevelManager>(); }

// A rectangle at (10, 20) of size 100 by 40 gives (60, 40).
vel::Vector2 Centre(vel::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

AutoplayBot& AutoplayBot::Attach(vel::Engine& engine, Options options) {
    vel::GameObject& object = engine.CreateObject("AutoplayBot");
    // The bot has to outlive scene changes, since it follows the game from level to level.
    engine.DontDestroyOnLoad(object);
    if (options.stopAfterLevels > 0)
        vel::Log::Infof("autoplay: the bot plays {} levels", options.stopAfterLevels);
    else
        vel::Log::Infof("autoplay: the bot plays the story {} times", kPasses);
    AutoplayBot& bot = object.AddComponent<AutoplayBot>();
    // The options arrive only after the component has been added, so its constructor cannot rely
    // on them.
    bot.options_ = options;
    return bot;
}

double AutoplayBot::Now() const { return const_cast<AutoplayBot*>(this)->engine().time().unscaledTime; }

bool AutoplayBot::GestureRunning() const { return const_cast<AutoplayBot*>(this)->engine().input().playingScript(); }

void AutoplayBot::Update() {
    if (ended_) return;
    // Headless frames run far faster than the ad network's thread; a phone that keeps up sees its
    // events on the frame they are due, so the bot waits for them as a person's phone would.
    vel::AdNetworkSimulator::Current().WaitDelivered();
    bool gesturing = GestureRunning();
    // Catches the one frame on which a gesture has just ended; the pauses and retry waits count
    // from here.
    if (wasGesturing_ && !gesturing) lastGestureEnd_ = Now();
    wasGesturing_ = gesturing;
    if (gesturing) return;
    FollowLevel();
    NoteResult();
    // FollowLevel may have ended the run just above.
    if (ended_) return;
    // The limit covers the whole time since the level started, retries and ads included, and no
    // longer applies once a result has been noted.
    if (level_ && !resultSaid_ && Now() - startedAt_ > kLevelSeconds) {
        EndRun(fmt::format("level {} (design {}) showed no result in {} s", levelNumber_, designId_, kLevelSeconds));
        return;
    }
    if (AnswerAd()) {
        lastGestureEnd_ = Now();  // a video's outcome comes after it closes: a retry waits from then
        return;
    }
    if (AnswerRating() || AnswerWindow()) return;
    PlayLevel();
}

// ---------------------------------------------------------------- levels

void AutoplayBot::FollowLevel() {
    LevelManager* levels = Levels();
    vel::GameObject* current = levels ? levels->currentLevel.get() : nullptr;
    // A new level is recognised by its object, not its number, so a level loaded again after a
    // loss also starts with fresh notes and a fresh solution.
    if (current && current != level_.get()) {
        level_ = current;
        levelNumber_ = GameManager::Instance()->dataCreatePlayer->currentLevel;
        const LevelDesign* row = levels->LevelDesignRow(levelNumber_);
        // Without a design row the id is 0.
        designId_ = row ? row->levelIdOrigin : 0;
        solution_ = LevelSolutions::Make(designId_);
        solutionDone_ = resultSaid_ = openingSeen_ = retrying_ = false;
        tries_ = 0;
        startedAt_ = Now();
        // Far in the past, so that the last gesture of the previous level does not delay this one;
        // the first pause then counts from the opening.
        lastGestureEnd_ = -1e9;
        idleSince_ = -1;
        vel::Log::Infof("autoplay: level {} (design {}) started", levelNumber_, designId_);
    }
    // The game has moved on past the level in play but no new one came: it did not load.
    bool movedOn = levels && level_ && GameManager::Instance()->dataCreatePlayer->currentLevel != levelNumber_;
    if (!levels || !level_ || movedOn) {
        // Set only on the first idle frame, so that the wait grows instead of starting again on
        // each one.
        if (idleSince_ < 0) idleSince_ = Now();
        if (movedOn && Now() - idleSince_ >= kNoLevelSeconds)
            EndRun(fmt::format("level {} did not load", GameManager::Instance()->dataCreatePlayer->currentLevel));
        else if (!levels && Now() - idleSince_ >= kNoPlaySceneSeconds)
            EndRun("the play scene did not open");
    } else {
        idleSince_ = -1;
    }
}

void AutoplayBot::PlayLevel() {
    if (!level_) return;
    auto* controller = level_->GetComponent<LevelBaseController>();
    if (!controller || !controller->isPlayable) return;
    // The opening is noted once per level, on the first frame it accepts input, and may end the
    // run before a move is made.
    if (!openingSeen_) {
        openingSeen_ = true;
        openedAt_ = Now();
        if (NoteOpening()) return;
    }
    if (!solution_) {
        EndRun(fmt::format("level {} (design {}) has no solution", levelNumber_, designId_));
        return;
    }
    // Counts from the later of the opening and the last gesture, which gives the level time to
    // react between moves.
    if (Now() - std::max(openedAt_, lastGestureEnd_) < kPauseSeconds) return;
    if (solutionDone_) {
        // The solution has been played to its end but the level is still open; its last move gets
        // this longer wait to take effect before a new try.
        if (Now() - lastGestureEnd_ < kRetrySeconds) return;
        if (tries_ >= kMaxTries) {
            // The first play is not in tries_, hence the one added.
            EndRun(fmt::format("level {} is still open after {} tries", levelNumber_, tries_ + 1));
            return;
        }
        // Only a request: Play counts the try once the solution really makes a gesture.
        retrying_ = true;
    }
    // Lets Play tell the solution's gestures from taps on ads and windows.
    inStep_ = true;
    solutionDone_ = solution_->Step(*this);
    inStep_ = false;
}

// Called when the level in play first opens for input, with every window and popup answered;
// true when the run ends there.
bool AutoplayBot::NoteOpening() {
    if (options_.stopAfterLevels > 0) {
        // Only wins count towards the limit, and the run ends when the next level opens, not at
        // the moment of the last win.
        if (wins < options_.stopAfterLevels) return false;
        EndRun(fmt::format("level {} opens after {} levels", levelNumber_, options_.stopAfterLevels), true);
        return true;
    }
    // The counter moves only when level 1 opens, because the first test stops the evaluation for
    // other levels. The opening after the last full pass ends the run, so level 1 must open
    // kPasses + 1 times.
    if (levelNumber_ != 1 || ++levelOneOpenings_ <= kPasses) return false;
    EndRun(fmt::format("level 1 opens for the {} time: the story was played {} times", "third", kPasses), true);
    return true;
}

void AutoplayBot::NoteResult() {
    LevelManager* levels = Levels();
    if (!levels || !level_ || resultSaid_) return;
    bool won = levels->success && levels->success->activeInHierarchy();
    bool lost = levels->fail && levels->fail->activeInHierarchy();
    if (!won && !lost) return;
    // The result panel stays active over many frames; this flag keeps it from being counted again
    // until a new level starts.
    resultSaid_ = true;
    (won ? wins : losses)++;
    vel::Log::Infof("autoplay: level {} {}", levelNumber_, won ? "won" : "lost");
}

void AutoplayBot::EndRun(const std::string& why, bool finished) {
    // Makes every later Update return at once.
    ended_ = true;
    finished_ = finished;
    std::string line = fmt::format("autoplay: {}; the run ends after {} won and {} lost", why, wins, losses);
    // A run the bot could not finish is a failure of the whole command, not a quiet exit.
    if (!finished) return engine().Fail(std::move(line));
    vel::Log::Info(line);
    engine().RequestQuit();
}

// ---------------------------------------------------------------- screens

bool AutoplayBot::AnswerAd() {
    vel::AdNetworkSimulator& simulator = vel::AdNetworkSimulator::Current();
    if (!simulator.IsShowing()) return false;
    // Still reports the ad as handled, so that nothing behind it gets tapped.
    if (!simulator.CanClose()) return true;  // watching the countdown
    if (readingSince_ < 0) readingSince_ = Now();
    if (Now() - readingSince_ < kReadSeconds) return true;
    // Should the ad still be showing after the tap, the reading time starts over and it is tapped
    // again.
    readingSince_ = -1;
    Play(Gestures::Tap(Centre(vel::AdNetworkSimulator::CloseControl())), "close the ad");
    return true;
}

bool AutoplayBot::AnswerRating() {
    RatePopup* popup = engine().FindObjectOfType<RatePopup>();
    if (!popup || !popup->nopeBtn) {
        ratingSeenAt_ = -1;
        return false;
    }
    if (ratingSeenAt_ < 0) ratingSeenAt_ = Now();
    if (Now() - ratingSeenAt_ < kReadSeconds) return true;
    // A start time in the future makes the elapsed time negative, so a second tap comes only after
    // kRetrySeconds and kReadSeconds together.
    ratingSeenAt_ = Now() + kRetrySeconds;  // one tap, then time for the popup to close
    Play(Gestures::Tap(ScreenOf(popup->nopeBtn->transform())), "rating: not now");
    return true;
}

bool AutoplayBot::AnswerWindow() {
    LevelManager* levels = Levels();
    HUDPanelController* hud = levels ? levels->uiPanelControl.get() : nullptr;
    EndGameWindow* window = hud ? hud->_endGameWindow.get() : nullptr;
    if (!window || !window->gameObject().activeInHierarchy() || window->movedOn()) {
        window_ = nullptr;
        return false;
    }
    // The same window object may show a win and later a loss; a change of outcome is treated as a
    // new window.
    if (window_.get() != window || windowShowing_ != window->isWin()) {
        window_ = window;
        windowShowing_ = window->isWin();
        windowSeenAt_ = Now();
        windowTries_ = 0;
    }
    // A claim that did not move the game on (no video came) is followed by "no thanks".
    double wait = windowTries_ == 0 ? kReadSeconds : kClaimSeconds;
    if (Now() - windowSeenAt_ < wait) return true;
    windowSeenAt_ = Now();
    std::string path, what;
    if (!window->isWin()) {
        path = "Card/ButtonRetry", what = "retry";
    } else if ((noThanks + claims) % 2 == 1 && windowTries_ == 0) {
        path = "Card/ButtonNext/Claim", what = "claim the video reward";
        ++claims;
    } else {
        path = "Card/ButtonNext/NoThanks", what = "no thanks";
        ++noThanks;
    }
    ++windowTries_;
    vel::Transform* control = window->transform().Find(path);
    if (!control) {
        vel::Log::Warningf("autoplay: the end-of-level window has no '{}'", path);
        return true;
    }
    Play(Gestures::Tap(ScreenOf(*control)), "window: " + what);
    return true;
}

// ---------------------------------------------------------------- aiming

vel::Transform* AutoplayBot::LevelObject(std::string_view path) {
    vel::Transform* found = level_ ? level_->transform().Find(path) : nullptr;
    if (!found) vel::Log::Warningf("autoplay: level {} has no object '{}'", levelNumber_, path);
    return found;
}

vel::Vector2 AutoplayBot::LevelPoint(std::string_view path) {
    vel::Transform* object = LevelObject(path);
    // A missing object has been logged by LevelObject; the gesture then aims at the middle of the
    // screen rather than stopping the run.
    return object ? ScreenOf(*object) : kScreenCentre;
}

const vel::Camera& AutoplayBot::LevelCamera() {
    LevelManager* levels = Levels();
    // Falls back to the main camera when the level manager or its camera is absent.
    return levels && levels->camera ? *levels->camera : vel::Camera::main();
}

vel::Vector2 AutoplayBot::ScreenOf(vel::Transform& object) { return Gestures::ScreenOf(object, LevelCamera()); }

vel::Vector2 AutoplayBot::ScreenOfWorld(vel::Vector3 world) {
    vel::Vector3 screen = LevelCamera().WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool AutoplayBot::VideoReady() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->HaveAds();
}

vel::Rect AutoplayBot::ScreenRectOf(vel::Transform& object) {
    vel::UiLayout layout = vel::ComputeLayout(object.gameObject());
    if (layout.inUi) return layout.ScreenBounds();
    vel::Vector2 centre = ScreenOf(object);
    auto* sprite = object.gameObject().GetComponent<vel::SpriteRenderer>();
    // Without a sprite the size is unknown, so the result is an empty rectangle at the object's
    // position.
    if (!sprite) return {centre.x, centre.y, 0, 0};
    vel::Vector2 size = sprite->sprite.size.x > 0 ? sprite->sprite.size : sprite->sprite.shape.size;
    vel::Vector3 scale = object.lossyScale();
    const vel::Camera& camera = LevelCamera();
    // Mirrored objects have a negative scale, so the absolute value is taken. A width of 2 at
    // scale -1.5 and 100 pixels per unit gives 300 pixels.
    float w = std::abs(size.x * scale.x) * camera.pixelsPerUnit(), h = std::abs(size.y * scale.y) * camera.pixelsPerUnit();
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

void AutoplayBot::Play(std::shared_ptr<vel::ScriptedInput> gesture, std::string_view what) {
    // A retry counts here, at its first gesture, and clearing the flag keeps the later gestures of
    // the same try from counting again.
    if (inStep_ && retrying_) {
        retrying_ = false;
        ++tries_;
        ++retries;
        vel::Log::Infof("autoplay: level {} is still open: trying again", levelNumber_);
    }
    vel::Log::Infof("autoplay: level {}: {}", levelNumber_, what);
    engine().input().Play(std::move(gesture));
    // Set at once so that a gesture that is over before the next Update is still noticed as ended.
    wasGesturing_ = true;
}
