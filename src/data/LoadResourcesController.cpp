/*
 * Names the folder and file of each asset the scene asks for and leaves lookup and caching to
 * Load, so an absent asset comes back as null.
 */
#include "data/LoadResourcesController.h"

#include <fmt/format.h>

#include "data/ResourcesFolderPath.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(LoadResourcesController);

std::shared_ptr<SoundData> LoadResourcesController::LoadSoundData() {
    return Load<SoundData>(ResourcesFolderPath::FOLDER_CONFIGURATION, "SoundData");
}

// Segment 0 reads "Configuration/LevelDesign0"; the id is not range-checked here, and one without
// a table yields null.
std::shared_ptr<LevelDesignData> LoadResourcesController::LoadLevelDesignDataBySegment(int id) {
    return Load<LevelDesignData>(ResourcesFolderPath::FOLDER_CONFIGURATION, fmt::format("LevelDesign{}", id));
}

std::shared_ptr<LuckySpinData> LoadResourcesController::LoadDataLuckySpin() {
    return Load<LuckySpinData>(ResourcesFolderPath::FOLDER_CONFIGURATION, "LuckySpinData");
}

// Builds the same path as LevelDesign::FillData does for `prefabLevel`, so the two must change
// together.
std::shared_ptr<vel::Template> LoadResourcesController::LoadLevel(int level) {
    return Load<vel::Template>(ResourcesFolderPath::FOLDER_LEVELS, fmt::format("Level{}", level));
}
