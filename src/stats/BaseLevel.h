#pragma once
// A level with an experience bar that overflows into level-ups and underflows into level-downs.
#include <cstdint>
#include <optional>

#include "stats/ExpGainEventArgs.h"
#include "stats/LevelChangeEventArgs.h"
#include "stats/StatEvent.h"

/// A subclass supplies only the experience each level requires. Every event's sender is the
/// level itself.
class BaseLevel {
public:
    BaseLevel() = default;
    virtual ~BaseLevel() = default;
    BaseLevel(const BaseLevel&) = delete;
    BaseLevel& operator=(const BaseLevel&) = delete;

    /// Must be positive for every level from LevelMin to LevelMax.
    virtual std::int32_t GetExpRequiredForLevel(std::int32_t level) const = 0;

    std::int32_t Level() const { return _Level; }
    void Level(std::int32_t level) { _Level = level; }
    std::int32_t LevelMin() const { return _LevelMin; }
    void LevelMin(std::int32_t level) { _LevelMin = level; }
    std::int32_t LevelMax() const { return _LevelMax; }
    void LevelMax(std::int32_t level) { _LevelMax = level; }
    std::int32_t ExpCurrent() const { return _expCurrent; }
    /// Taken from the subclass on first use (a constructor cannot reach it yet), so it follows
    /// the Level set up before then.
    std::int32_t ExpRequired() const;

    void ModifyExp(std::int32_t amount);
    void SetCurrentExp(std::int32_t value);
    /// Levels up or down until the bar fits; one OnEntityLevelChange when the level moved.
    void CheckCurrentExp();
    void IncreaseCurrentLevel();
    void DecreaseCurrentLevel();
    /// Jumps to targetLevel without clamping it to the bounds.
    void SetLevel(std::int32_t targetLevel, bool clearExp = true);

    StatEvent<BaseLevel&, const ExpGainEventArgs&> OnEntityExpGain;
    /// Once per operation that moved the level.
    StatEvent<BaseLevel&, const LevelChangeEventArgs&> OnEntityLevelChange;
    /// At every single step, also one held at LevelMax.
    StatEvent<BaseLevel&, const LevelChangeEventArgs&> OnEntityLevelUp;
    /// At every single step, also one held at LevelMin.
    StatEvent<BaseLevel&, const LevelChangeEventArgs&> OnEntityLevelDown;

private:
    void RunExpCheck();
    /// True when the step was stopped at LevelMax.
    bool StepUp();
    void StepDown();
    void RaiseLevelChange(std::int32_t oldLevel);

    std::int32_t _Level = 0;
    std::int32_t _LevelMin = 0;
    std::int32_t _LevelMax = 100;
    std::int32_t _expCurrent = 0;
    mutable std::optional<std::int32_t> _expRequired;
};
