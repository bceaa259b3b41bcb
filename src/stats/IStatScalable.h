#pragma once
#include <cstdint>

/// A stat that grows with its owner's level.
class IStatScalable {
public:
    virtual ~IStatScalable() = default;
    virtual void ScaleStat(std::int32_t level) = 0;
};
