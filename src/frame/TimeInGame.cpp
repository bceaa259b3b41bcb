/*
 * Converts between six calendar fields and DateTime; on the way back TryMake checks the fields, so
 * 31 April yields the current time.
 */
#include "frame/TimeInGame.h"

TimeInGame::TimeInGame(const ::DateTime& time)
    : Day(time.Day()), Month(time.Month()), Year(time.Year()), Minutes(time.Minute()), Hours(time.Hour()),
      Second(time.Second()) {}

::DateTime TimeInGame::DateTime() const {
    auto made = ::DateTime::TryMake(Year, Month, Day, Hours, Minutes, Second);
    return made ? *made : ::DateTime::Now();
}
