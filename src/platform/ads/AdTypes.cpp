/*
 * Formats impression data as one log line, printing "none" for an absent revenue to distinguish it
 * from 0.
 */
#include "platform/ads/AdTypes.h"

#include <fmt/format.h>

namespace vel {

std::string ImpressionData::ToString() const {
    return fmt::format("adNetwork: {}, adUnit: {}, instanceName: {}, revenue: {}", adNetwork, adUnit, instanceName,
                       revenue ? fmt::format("{}", *revenue) : std::string("none"));
}

}  // namespace vel
