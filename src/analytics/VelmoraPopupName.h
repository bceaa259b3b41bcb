#pragma once
#include <string>

/// Screen names: values of the location parameter of ad events.
class VelmoraPopupName {
public:
    static inline const std::string GAME_PLAY = "gameplay";
    static inline const std::string SHOP = "shop";
    static inline const std::string END_GAME = "endgame";
};
