#pragma once
// Holds the text sources of the tables on the scene where they are edited. The tables are
// imported from these files when first loaded (TableAsset), so LoadAllData has nothing left to do.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Methods.h"

class LoadDataHelper : public vel::Component {
public:
    std::vector<vel::AssetPath> textLevelData;  ///< "Configuration/LevelDesign0", one per segment
    vel::AssetPath textLuckySpinData;           ///< "Configuration/LuckySpinData"

    void LoadAllData() {}

    void Fields(vel::FieldVisitor& f) override {
        f("textLevelData", textLevelData)("textLuckySpinData", textLuckySpinData);
    }
    void Methods(vel::MethodVisitor& m) override { m("LoadAllData", [this] { LoadAllData(); }); }
};
