#pragma once
#include <cstdint>

/// Level-design table variants; every configuration of the game plays Default (table 0).
/// The further values are reserved for test segments that get their own table.
enum class Segment : std::int32_t { Default = 0, Segment1, Segment2, Segment3, Segment4, Segment5, Segment6 };
