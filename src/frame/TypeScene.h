#pragma once
#include <cstdint>

/// The game's two scenes: MainMenu is "Home", Gameplay is "ModePlay".
enum class TypeScene : std::int32_t { MainMenu = 0, Gameplay = 1 };
