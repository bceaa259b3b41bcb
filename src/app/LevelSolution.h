#pragma once
// One level's answer for the autoplay bot. The bot calls the solution of the level's design id
// once the level opens for input; the solution looks at what is on screen (objects found by path
// in the level, where they are drawn) and hands the bot a gesture. It never calls level code.
//
// A later level adds its answer in one new file beside this one, src/app/Level<id>Solution.cpp:
//
//   namespace {
//   class Level7Solution : public LevelSolution {
//   public:
//       bool Step(BotView& bot) override {
//           bot.Play(Gestures::Tap(bot.LevelPoint("GameScreen/Boy2")), "tap the second boy");
//           return true;  // nothing more to do unless the level stays open
//       }
//   };
//   }  // namespace
//   VEL_LEVEL_SOLUTION(7, Level7Solution);
//
// Step is called once the level has been open a moment and again a moment after each gesture.
// A solution with several gestures keeps its own count and returns false until it has handed out
// the last one; returning false without a gesture waits a frame (for something to settle or
// appear). Once it returned true, Step is called again when the level is still open two seconds
// after the last gesture: a gesture played then is a retry (the bot logs "trying again"), and a
// solution that sees its answer is still playing out hands out nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Gestures.h"

namespace vel {
class GameObject;
class Transform;
}  // namespace vel

/// What a solution may see and do.
class BotView {
public:
    virtual ~BotView() = default;
    /// The design id and level number (from 1) being played.
    virtual int designId() const = 0;
    virtual int levelNumber() const = 0;
    /// Game seconds since the engine started, for a solution that waits.
    virtual double Now() const = 0;
    /// The object at `path` below the level's root, or null (the bot logs what was missing).
    virtual vel::Transform* LevelObject(std::string_view path) = 0;
    /// The screen point of the object at `path`; the screen centre, with a log line, when it is missing.
    virtual vel::Vector2 LevelPoint(std::string_view path) = 0;
    virtual vel::Vector2 ScreenOf(vel::Transform& object) = 0;
    virtual vel::Vector2 ScreenOfWorld(vel::Vector3 world) = 0;
    /// A rewarded video is ready: what the video badges show by not being dimmed.
    virtual bool VideoReady() = 0;
    /// The screen rectangle the object's picture covers (its sprite, or its interface rectangle);
    /// a point-sized rectangle at ScreenOf when it has neither.
    virtual vel::Rect ScreenRectOf(vel::Transform& object) = 0;
    /// Plays `gesture` through the input queue and logs `what` with the level.
    virtual void Play(std::shared_ptr<vel::ScriptedInput> gesture, std::string_view what) = 0;
};

class LevelSolution {
public:
    virtual ~LevelSolution() = default;
    /// Called while the level is open for input and no gesture of the bot is playing; true once
    /// the solution has handed out its last gesture.
    virtual bool Step(BotView& bot) = 0;
};

/// The solutions, by design id, registered by each solution's file.
class LevelSolutions {
public:
    using Factory = std::function<std::unique_ptr<LevelSolution>()>;
    static bool Register(int designId, Factory factory);
    /// A new solution for `designId`, or null when there is none.
    static std::unique_ptr<LevelSolution> Make(int designId);
};

#define VEL_LEVEL_SOLUTION(designId, Type)                                                             \
    [[maybe_unused]] static const bool kRegistered##Type =                                             \
        LevelSolutions::Register(designId, [] { return std::unique_ptr<LevelSolution>(new Type()); })
