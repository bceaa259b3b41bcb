#pragma once
#include <string>

/// Generic parameter names that the game's own table extends.
class BaseParamNames {
public:
    static inline const std::string ID = "id";
    static inline const std::string CATEGORY = "category";
    static inline const std::string NAME = "name";
    static inline const std::string SOURCE_ID = "source_id";
    static inline const std::string RESULT = "result";
};
