#pragma once
// Reader of the skeleton JSON format (assets/README.md, "Skeletons").
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace vel {

class SkeletonData;

/// Throws SkeletonDataError naming `source` and the JSON pointer of the bad value.
std::shared_ptr<const SkeletonData> ReadSkeletonJson(const nlohmann::json& json, const std::string& source);

}  // namespace vel
