#pragma once
// Render data (shapes, colours) reports bad values with the engine's one field error.
#include "platform/core/FieldError.h"
