#pragma once
// The sample skeleton shared by the skeleton tests.
#include <memory>

#include "platform/skeleton/SkeletonData.h"

inline std::shared_ptr<const vel::SkeletonData> LoadSampleSkeleton() {
    static const auto data = vel::SkeletonData::FromFile(VELMORA_SOURCE_DIR "/assets/Skeletons/Sample.json");
    return data;
}
