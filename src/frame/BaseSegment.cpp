#include "frame/BaseSegment.h"

#include "data/ResourcesFolderPath.h"

std::vector<vel::AssetPath> BaseSegment::GetLevelPrefabConfig() {
    std::vector<vel::AssetPath> levels;
    if (auto table = GetLevelDesignConfig())
        for (const LevelDesign& row : table->dataLevels) levels.push_back(row.prefabLevel);
    return levels;
}

std::shared_ptr<LevelDesignData> BaseSegment::GetLevelDesignConfig() { return _levelDesignData; }

std::string BaseSegment::GetLevelDesignPath() const {
    return std::string(ResourcesFolderPath::FOLDER_CONFIGURATION) + "LevelDesign" +
           std::to_string(static_cast<int>(MySegment()));
}
