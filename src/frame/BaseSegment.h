#pragma once
// The segment configuration every real one derives from: plays the level-design table of its
// segment value and opens the play scene without an interstitial.
#include <memory>
#include <string>
#include <vector>

#include "frame/ISegment.h"
#include "frame/Segment.h"

class BaseSegment : public ISegment {
public:
    /// The template of every row of the table, in row order; empty without a table.
    std::vector<vel::AssetPath> GetLevelPrefabConfig() override;
    /// The table "Configuration/LevelDesign<segment>", loaded through the scene's loader on first
    /// use and then kept here: the segment lives for the run, the loader only for its scene.
    /// Null (with an error line) when the asset is missing; asked again next time.
    std::shared_ptr<LevelDesignData> GetLevelDesignConfig() override;
    bool IsInterstitialStartGame() override { return false; }

    /// "Configuration/LevelDesign0" for Default: the table asset the segment plays.
    std::string GetLevelDesignPath() const;
    /// Presets the table (one already loaded); GetLevelDesignConfig then loads nothing.
    void SetLevelDesignData(std::shared_ptr<LevelDesignData> table) { _levelDesignData = std::move(table); }

protected:
    virtual Segment MySegment() const { return Segment::Default; }
    std::shared_ptr<LevelDesignData> _levelDesignData;
};
