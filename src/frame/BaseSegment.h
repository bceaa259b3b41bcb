#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/ISegment.h"
#include "frame/Segment.h"

class BaseSegment : public ISegment {
public:
    std::vector<vel::AssetPath> GetLevelPrefabConfig() override;
    /// The cached table. Loading it on first use ("Configuration/LevelDesign<segment>") is the
    /// table loader's; until it has stored one with SetLevelDesignData this is null.
    std::shared_ptr<LevelDesignData> GetLevelDesignConfig() override;
    bool IsInterstitialStartGame() override { return false; }

    /// "Configuration/LevelDesign0" for Default: the table asset the segment plays.
    std::string GetLevelDesignPath() const;
    void SetLevelDesignData(std::shared_ptr<LevelDesignData> table) { _levelDesignData = std::move(table); }

protected:
    virtual Segment MySegment() const { return Segment::Default; }
    std::shared_ptr<LevelDesignData> _levelDesignData;
};
