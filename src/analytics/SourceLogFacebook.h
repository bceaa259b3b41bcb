#pragma once
#include <cstdint>

/// Where an attribution came from; not sent.
enum class SourceLogFacebook : std::int32_t { AppsflyerPostback = 0, FacebookClientSDK = 1 };
