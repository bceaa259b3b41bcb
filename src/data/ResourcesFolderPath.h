#pragma once
#include <string_view>

/// Folders of the assets that the game loads by path.
struct ResourcesFolderPath {
    static constexpr std::string_view FOLDER_CONFIGURATION = "Configuration/";
    static constexpr std::string_view FOLDER_LEVELS = "Prefabs/Levels/";
};
