#pragma once
// A player's segment configuration: which level-design table is played, and whether the play
// scene opens with an interstitial.
#include <memory>
#include <vector>

#include "data/LevelDesignData.h"
#include "platform/core/Fields.h"

class ISegment {
public:
    virtual ~ISegment() = default;
    virtual bool IsInterstitialStartGame() = 0;
    /// The template of every level, in level order.
    virtual std::vector<vel::AssetPath> GetLevelPrefabConfig() = 0;
    virtual std::shared_ptr<LevelDesignData> GetLevelDesignConfig() = 0;
};
