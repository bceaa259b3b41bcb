#pragma once
#include "frame/BaseSegment.h"

/// The configuration every player gets, whatever segment was drawn.
class Segment1001 : public BaseSegment {};
