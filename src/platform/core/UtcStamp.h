#pragma once
// The system's UTC time as a compact stamp ("20261226T110142Z") for the names of copies kept
// aside: it sorts as it reads, and holds nothing a file name or a store key refuses.
#include <time.h>

#include <chrono>
#include <ctime>
#include <string>

namespace vel {

inline std::string UtcStamp(std::chrono::system_clock::time_point at = std::chrono::system_clock::now()) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace vel
