#pragma once
// The play scene's level manager: builds the level list from the player's segment, loads one level
// at a time (parking the heroine out of the old one first), keeps the objects a level attaches
// outside its template, and shows a level's result: a mark, the clapping hand on a win, and the
// end-of-game event for the HUD.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/LevelDesignData.h"
#include "frame/Result.h"
#include "frame/SingletonMono.h"
#include "levels/MCController.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"

class DataCreatePlayer;
class HUDPanelController;

class LevelManager : public SingletonMono<LevelManager> {
public:
    /// Where the heroine waits between levels, local to `levelsParentTranform`.
    static constexpr vel::Vector3 kHeroineParking{0, 100, 100};
    static constexpr float kHandTweenSeconds = 0.4f;

    vel::Ref<vel::GameObject> success;
    vel::Ref<vel::GameObject> fail;
    vel::Ref<vel::GameObject> levelsParentTranform;
    vel::Ref<vel::GameObject> safeArena;
    vel::Ref<vel::GameObject> handClap;
    /// Element n - 1 is the template of level n; the segment's templates are appended at scene start.
    std::vector<vel::AssetPath> levels;
    vel::Ref<vel::GameObject> currentLevel;
    vel::Ref<vel::Camera> camera;
    bool isGameplaying = false;
    vel::Ref<MCController> mcController;
    std::vector<vel::Ref<vel::GameObject>> objectAttachs;
    bool isActionCorrect = false;
    /// The HUD; the play scene's UIPlayController sets it when it opens the panel.
    vel::Ref<HUDPanelController> uiPanelControl;

    /// Tears down the current level and builds level `level` (from 1). The record's level outside
    /// the list is an error line, the record is set back to level 1 and saved, and level 1 loads.
    /// Any other level outside the list, a record level without a design row or a missing
    /// template is an error line and nothing changes.
    void LoadLevel(std::int32_t level);
    /// Shows the mark of `result` at `destination` (the camera's centre when null), kept inside
    /// the visible area by half its size, and posts ShowEndGame. After a success, nothing more happens until the next LoadLevel.
    void ShowResult(vel::Transform* destination, Result result);
    /// The hand one screen height below the bottom edge, centred.
    void SetDefaultPositionHand();
    /// The hand slides up into the bottom of the screen.
    void MoveHandToScreen();
    void AddObjectAttach(vel::GameObject* obj);
    void ClearObjectAttach();
    /// The scene object named "Center", found once; null (with an error line) when there is none.
    vel::Transform* Center();

    /// Number of levels: the templates held (what GameManager.CompleteLevel advances through).
    std::int32_t LevelCount() const { return static_cast<std::int32_t>(levels.size()); }
    /// The design row of level `level` (from 1), or null.
    const LevelDesign* LevelDesignRow(std::int32_t level) const;
    /// A success mark has been shown since the last LoadLevel.
    bool HasWon() const { return won_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void OnSceneLoaded();
    bool TakeLevelTable();
    bool FixRecordLevels(DataCreatePlayer& record);
    void ParkHeroine();
    vel::Camera& SceneCamera();
    vel::Vector3 WorldPositionOf(vel::Transform& destination);
    /// `at` moved inside the camera's view by half the mark's drawn size.
    vel::Vector3 KeepOnScreen(vel::GameObject& mark, vel::Vector3 at);
    vel::Vector3 HandPoint(float viewportY);

    /// The heroine's drawing as the play scene made her; a level may change it, the next gets it back.
    struct HeroineLook {
        int sortingOrder = 0;
        vel::SpriteMaskInteraction maskInteraction = vel::SpriteMaskInteraction::None;
    };
    std::optional<HeroineLook> heroineLook_;
    vel::Ref<vel::GameObject> _center;
    std::shared_ptr<LevelDesignData> table_;
    vel::SceneLoadedEvent::Id sceneLoadedId_ = 0;
    bool won_ = false;
};
