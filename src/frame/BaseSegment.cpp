/*
 * Finds the level-design table for a segment value and lists its level templates. Both config
 * getters rely on the cached _levelDesignData, so a preset table is used as it is and the loader
 * is asked only while the pointer is null.
 */
#include "frame/BaseSegment.h"

#include "data/LoadResourcesController.h"
#include "data/ResourcesFolderPath.h"
#include "platform/core/Log.h"

std::vector<vel::AssetPath> BaseSegment::GetLevelPrefabConfig() {
    std::vector<vel::AssetPath> levels;
    if (auto table = GetLevelDesignConfig())
        for (const LevelDesign& row : table->dataLevels) levels.push_back(row.prefabLevel);
    return levels;
}

std::shared_ptr<LevelDesignData> BaseSegment::GetLevelDesignConfig() {
    if (_levelDesignData) return _levelDesignData;
    _levelDesignData =
        LoadResourcesController::Instance().LoadLevelDesignDataBySegment(static_cast<int>(MySegment()));
    if (!_levelDesignData) vel::Log::Errorf("segment: the level-design table {} does not exist", GetLevelDesignPath());
    return _levelDesignData;
}

// MySegment is virtual, so a subclass that overrides it changes both the table loaded and the path
// named in the error.
std::string BaseSegment::GetLevelDesignPath() const {
    return std::string(ResourcesFolderPath::FOLDER_CONFIGURATION) + "LevelDesign" +
           std::to_string(static_cast<int>(MySegment()));
}
