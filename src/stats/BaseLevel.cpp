/*
 * Turns experience into levels, with _expCurrent counting progress inside the current level.
 * Changes to the experience go through RunExpCheck, which steps up or down until the amount fits
 * the level. Each step raises its own up or down event, while the level-change event compares only
 * the levels before and after the whole run. _expRequired caches the current level's requirement
 * and must be renewed whenever _Level changes.
 */
#include "stats/BaseLevel.h"

#include <algorithm>
#include <limits>

namespace {

// Experience sums stay in 32 bits: past the limits the bar saturates instead of wrapping.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t BaseLevel::ExpRequired() const {
    // Filled on first use, since the requirement comes from GetExpRequiredForLevel.
    if (!_expRequired) _expRequired = GetExpRequiredForLevel(_Level);
    return *_expRequired;
}

void BaseLevel::ModifyExp(std::int32_t amount) {
    _expCurrent = Saturate(std::int64_t{_expCurrent} + amount);
    // Raised before the check, so listeners may see experience beyond the bar. It reports the
    // amount asked for, even when the sum was saturated.
    OnEntityExpGain.Raise(*this, ExpGainEventArgs{amount});
    CheckCurrentExp();
}

void BaseLevel::SetCurrentExp(std::int32_t value) {
    const std::int32_t previous = _expCurrent;
    _expCurrent = value;
    // The difference is taken in 64 bits, as two 32-bit values can lie further apart than 32 bits
    // hold.
    OnEntityExpGain.Raise(*this, ExpGainEventArgs{Saturate(std::int64_t{value} - previous)});
    CheckCurrentExp();
}

void BaseLevel::CheckCurrentExp() {
    const std::int32_t oldLevel = _Level;
    RunExpCheck();
    RaiseLevelChange(oldLevel);
}

void BaseLevel::IncreaseCurrentLevel() {
    const std::int32_t oldLevel = _Level;
    StepUp();
    RaiseLevelChange(oldLevel);
}

void BaseLevel::DecreaseCurrentLevel() {
    const std::int32_t oldLevel = _Level;
    StepDown();
    RaiseLevelChange(oldLevel);
}

void BaseLevel::SetLevel(std::int32_t targetLevel, bool clearExp) {
    const std::int32_t oldLevel = _Level;
    _Level = targetLevel;
    // Renewed before any check, which would otherwise measure the experience against the old
    // level's requirement. The target is not clamped to the level limits here.
    _expRequired = GetExpRequiredForLevel(targetLevel);
    if (clearExp)
        SetCurrentExp(0);
    else
        RunExpCheck();
    // Compares with the level before the call. With clearExp, the check inside SetCurrentExp
    // measures from the target level instead and raises its own event only if it moves on from
    // there.
    RaiseLevelChange(oldLevel);
}

// If level 1 needs 100 and level 2 needs 150, 270 at level 1 leaves 170 at level 2, then 20 at
// level 3. Going down, -30 at level 2 becomes 70 at level 1.
void BaseLevel::RunExpCheck() {
    for (;;) {
        if (_expCurrent >= ExpRequired()) {
            // Subtract first: StepUp replaces the cached requirement with the next level's.
            _expCurrent = Saturate(std::int64_t{_expCurrent} - ExpRequired());
            // At the cap StepUp fills the bar to exactly the requirement, which would pass the
            // test above again, so the loop must end here.
            if (StepUp()) return;
        } else if (_expCurrent < 0) {
            // At the bottom the step clears the bar anyway; the level below is never asked for.
            if (_Level > _LevelMin) _expCurrent = Saturate(std::int64_t{_expCurrent} + GetExpRequiredForLevel(_Level - 1));
            StepDown();
        } else {
            return;
        }
    }
}

// Returns true when the level was already at or above the maximum. The level-up event is raised
// even then, with equal old and new levels if it stood exactly at the cap.
bool BaseLevel::StepUp() {
    const std::int32_t oldLevel = _Level;
    const bool capped = oldLevel >= _LevelMax;
    if (capped) {
        _Level = _LevelMax;
        _expCurrent = GetExpRequiredForLevel(_LevelMax);
    } else {
        _Level = oldLevel + 1;
    }
    _expRequired = GetExpRequiredForLevel(_Level);
    OnEntityLevelUp.Raise(*this, LevelChangeEventArgs{_Level, oldLevel});
    return capped;
}

// At or below the minimum the level is set to the minimum and the bar emptied; the level-down
// event is still raised.
void BaseLevel::StepDown() {
    const std::int32_t oldLevel = _Level;
    if (oldLevel <= _LevelMin) {
        _Level = _LevelMin;
        _expCurrent = 0;
    } else {
        _Level = oldLevel - 1;
    }
    _expRequired = GetExpRequiredForLevel(_Level);
    OnEntityLevelDown.Raise(*this, LevelChangeEventArgs{_Level, oldLevel});
}

void BaseLevel::RaiseLevelChange(std::int32_t oldLevel) {
    if (_Level != oldLevel) OnEntityLevelChange.Raise(*this, LevelChangeEventArgs{_Level, oldLevel});
}
