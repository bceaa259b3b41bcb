#pragma once

/// Asset paths of the screen templates.
struct ScreenIds {
    static constexpr const char* HUDPanel = "Prefabs/Screens/HUDPanel";
    static constexpr const char* EndGameWindow = "Prefabs/Screens/EndGameWindow";
};
