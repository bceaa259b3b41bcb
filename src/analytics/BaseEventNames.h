#pragma once
#include <string>

/// Generic event names that the game's own table extends.
class BaseEventNames {
public:
    static inline const std::string ID = "id";
    static inline const std::string CATEGORY = "category";
    static inline const std::string NAME = "name";
};
