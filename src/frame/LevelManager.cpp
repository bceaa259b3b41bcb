/*
 * Runs the play scene. Start takes the design table and the template list from the segment, brings
 * the record's level into range and hands it to LoadLevel, which swaps the old level for a new one
 * around a heroine who outlives both. Levels answer through ShowResult, which latches a win until
 * the next LoadLevel, posts the end-of-game event and places the mark. The record is shared with
 * GameManager, and the retry count with the tracking code.
 */
#include "frame/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "analytics/BaseTracking.h"
#include "analytics/TrackingHelper.h"
#include "analytics/VelmoraEventName.h"
#include "data/LoadResourcesController.h"
#include "frame/BaseSegment.h"
#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"
#include "levels/ResultAppear.h"
#include "platform/assets/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Animator.h"
#include "platform/scene/SkeletonBehaviour.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/DisplayOptions.h"
#include "screens/HUDPanelController.h"
#include "screens/SoundManager.h"

VEL_REGISTER_COMPONENT(LevelManager);

namespace {

// The pointer is borrowed from the game manager, whose record can be replaced by a reload, so
// callers fetch it anew instead of storing it.
DataCreatePlayer* Record() {
    GameManager* game = GameManager::Instance();
    return game ? game->dataCreatePlayer.get() : nullptr;
}

// Null when there is no tracking object; callers then skip the report.
FirebaseTrackingBase* Reporter() {
    BaseTracking* tracking = BaseTracking::Instance();
    return tracking ? tracking->firebase() : nullptr;
}

// Tweens of the object and everything below it.
void KillTweensBelow(vel::GameObject& root) {
    root.VisitTree(true, [](vel::GameObject& o) {
        vel::Tween::Kill(o);
        return true;
    });
}

// Completion, event and end callbacks that an old level set on the skeleton's tracks.
void DropAnimationCallbacks(vel::GameObject& root) {
    root.VisitTree(true, [](vel::GameObject& o) {
        for (vel::Component* c : o.GetComponents<vel::Component>()) {
            auto* skeleton = dynamic_cast<vel::SkeletonBehaviour*>(c);
            if (!skeleton || !skeleton->valid()) continue;
            vel::AnimationState& state = skeleton->state();
            // Only tracks 0 to 7 are visited. The animation itself plays on; just its callbacks
            // are cleared, so none of them can run after the level that set them is destroyed.
            for (int track = 0; track < 8; ++track) {
                if (vel::TrackEntry* entry = state.GetCurrent(track)) {
                    entry->Complete = nullptr;
                    entry->Event = nullptr;
                    entry->End = nullptr;
                }
            }
        }
        return true;
    });
}

}  // namespace

void LevelManager::Fields(vel::FieldVisitor& f) {
    f("success", success)("fail", fail)("levelsParentTranform", levelsParentTranform)("safeArena", safeArena);
    f("handClap", handClap)("levels", levels)("camera", camera)("mcController", mcController);
    f("uiPanelControl", uiPanelControl);
}

void LevelManager::Methods(vel::MethodVisitor& m) {
    m("SetDefaultPositionHand", [this] { SetDefaultPositionHand(); });
    m("ClearObjectAttach", [this] { ClearObjectAttach(); });
}

// ---------------------------------------------------------------- scene start

void LevelManager::Start() {
    // World objects with pointer triggers (the drag components) are found by a point cast.
    vel::UiSystem::Current().SetWorldRaycaster([](vel::Vector2 screen) -> vel::GameObject* {
        vel::Vector3 world = vel::Camera::main().ScreenToWorldPoint({screen.x, screen.y, 0});
        // A ray of zero length and direction tests the single point under the pointer. Without a
        // collider there the answer is null.
        vel::RaycastHit2D hit = vel::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0);
        return hit.collider ? &hit.collider->gameObject() : nullptr;
    });

    DataCreatePlayer* record = Record();
    GameManager* game = GameManager::Instance();
    if (!record || !game || !game->segment) {
        vel::Log::Error("LevelManager: the play scene was opened without a player record or segment; no level is loaded");
        return;
    }
    // The table comes first: without it the template list is not extended and the record is not
    // touched.
    if (!TakeLevelTable()) return;
    // Appended, not assigned: `levels` is also a bound field, so entries it already holds keep the
    // lower level numbers.
    for (const vel::AssetPath& path : game->segment->GetLevelPrefabConfig()) levels.push_back(path);
    // Reset before LoadLevel, which sends this count with its level-start event.
    TrackingHelper::countRetry() = 0;
    if (!FixRecordLevels(*record)) return;
    LoadLevel(record->currentLevel);
    SetDefaultPositionHand();
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->RequestInterstitial();
        ads->LoadBannerAds();
    }
}

// Needs a game manager with a segment, which Start has checked. Only a BaseSegment can have its
// table loaded here by path; any other segment must supply one itself.
bool LevelManager::TakeLevelTable() {
    GameManager& game = *GameManager::Instance();
    table_ = game.segment->GetLevelDesignConfig();
    auto* base = dynamic_cast<BaseSegment*>(game.segment.get());
    std::string path = base ? base->GetLevelDesignPath() : std::string("the segment's level-design table");
    if (!table_ && base) {
        // The segment keeps the table for the run once the scene's loader has found it.
        table_ = LoadResourcesController::Instance().Load<LevelDesignData>("", path);
        if (table_) base->SetLevelDesignData(table_);
    }
    if (!table_ || table_->dataLevels.empty()) {
        // Never wrap the player to level 1 over a missing table: the record stays as it is.
        vel::Log::Errorf("LevelManager: {} {}; no level is loaded", path, table_ ? "has no rows" : "is missing or unreadable");
        // An empty table is dropped too, so a later LoadLevel finds no table_ and cannot reset the
        // record's level.
        table_.reset();
        return false;
    }
    return true;
}

// Returns true when the record can be played, repaired or not, and saves only after a repair. With
// 20 levels, a current level of 25 becomes 1, while a last level of 30 is clamped to 20.
bool LevelManager::FixRecordLevels(DataCreatePlayer& record) {
    std::int32_t count = LevelCount();
    if (count <= 0) {
        vel::Log::Error("LevelManager: the level list is empty; no level is loaded");
        return false;
    }
    if (record.currentLevel >= 1 && record.currentLevel <= count && record.lastLevel >= 1 && record.lastLevel <= count)
        return true;
    if (record.currentLevel < 1 || record.currentLevel > count) {
        vel::Log::Errorf("LevelManager: the record's level {} is outside 1..{}; playing level 1", record.currentLevel, count);
        record.currentLevel = 1;
    }
    // The clamp needs 1 <= count, which the empty-list check above guarantees.
    record.lastLevel = std::clamp(record.lastLevel, 1, count);
    GameManager::Instance()->SaveDataCreatePlayer();
    return true;
}

void LevelManager::OnEnable() {
    sceneLoadedId_ = vel::SceneManager::sceneLoaded().Add(vel::Ref<vel::Component>(this),
                                                          [this](const vel::Scene&) { OnSceneLoaded(); });
}

void LevelManager::OnDisable() {
    // An id of 0 means not subscribed. Removing by id keeps a disable and enable cycle from
    // leaving two handlers behind.
    if (sceneLoadedId_) vel::SceneManager::sceneLoaded().Remove(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void LevelManager::OnSceneLoaded() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->segment || !game->segment->IsInterstitialStartGame()) return;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAds("open_game", "");
}

// ---------------------------------------------------------------- levels

const LevelDesign* LevelManager::LevelDesignRow(std::int32_t level) const {
    // Levels count from 1 and rows from 0: with 20 rows, level 20 reads index 19, while 0 and 21
    // give null. The pointer refers into table_ and must not outlive it.
    if (!table_ || level < 1 || level > static_cast<std::int32_t>(table_->dataLevels.size())) return nullptr;
    return &table_->dataLevels[static_cast<std::size_t>(level - 1)];
}

// Everything that can be checked beforehand, from the record to the template, is checked before
// the teardown, so those failures leave the level on screen as it was. Only a failed build comes
// after the old level has gone.
void LevelManager::LoadLevel(std::int32_t level) {
    DataCreatePlayer* record = Record();
    if (!record) {
        vel::Log::Errorf("LevelManager: cannot load level {}: no player record", level);
        return;
    }
    if (level < 1 || level > LevelCount()) {
        // The record's own level out of range (a debug jump, a damaged save) restarts at level 1.
        if (level != record->currentLevel || !table_ || !FixRecordLevels(*record)) {
            vel::Log::Errorf("LevelManager: cannot load level {}: the levels are 1..{}", level, LevelCount());
            return;
        }
        // The repair may have changed the record, so the number is read again; the index below
        // relies on it being in 1..LevelCount().
        level = record->currentLevel;
    }
    // The design row follows the record's level, while the template follows the argument. A caller
    // that moves to another level updates the record first if the two are to match.
    const LevelDesign* row = LevelDesignRow(record->currentLevel);
    if (!row) {
        vel::Log::Errorf("LevelManager: cannot load level {}: the record's level {} has no design row", level,
                         record->currentLevel);
        return;
    }
    const vel::AssetPath& path = levels[static_cast<std::size_t>(level - 1)];
    std::shared_ptr<vel::Template> source = LoadResourcesController::Instance().Load<vel::Template>("", path.path);
    if (!source) {
        vel::Log::Errorf("LevelManager: cannot load level {}: the template {} is missing", level, path.path);
        return;
    }

    // Parking must come before Destroy: a heroine still parented under the old level would be
    // destroyed with it.
    ParkHeroine();
    ClearObjectAttach();
    if (vel::GameObject* old = currentLevel.get()) engine().Destroy(old);
    currentLevel = nullptr;

    if (FirebaseTrackingBase* reporter = Reporter())
        reporter->EventLevelCheck(VelmoraEventName::LEVEL_START, record->currentLevel, TrackingHelper::countRetry());
    // Counts loads, not distinct levels: loading the same level again adds one more, even if the
    // build below fails.
    record->set_GameCount(record->GameCount() + 1);
    // Play is opened and the win latch released before the template is built, so level code that
    // runs during the build already finds a fresh state.
    isGameplaying = true;
    won_ = false;
    record->set_LevelIdOrigin(row->levelIdOrigin);

    vel::Transform* parent = levelsParentTranform ? &levelsParentTranform->transform() : nullptr;
    vel::GameObject* instance = vel::Instantiate(*source, parent);
    if (!instance) {
        // The template's own error line says what is wrong with it.
        vel::Log::Errorf("LevelManager: level {} could not be built from {}", level, path.path);
        // The old level is already destroyed and currentLevel is null, so play is closed again.
        isGameplaying = false;
        return;
    }
    instance->transform().SetAsFirstSibling();
    currentLevel = instance;
    if (AdsManager* ads = AdsManager::Instance()) ads->RequestInterstitial();
}

void LevelManager::ParkHeroine() {
    MCController* heroine = mcController.get();
    if (!heroine) return;
    vel::GameObject& object = heroine->gameObject();
    // Nothing the old level started may run on her once it is gone.
    KillTweensBelow(object);
    DropAnimationCallbacks(object);
    vel::Transform* parent = levelsParentTranform ? &levelsParentTranform->transform() : nullptr;
    // She is moved out from under the old level here, then placed at the parking spot relative to
    // her new parent.
    object.transform().SetParent(parent, false);
    object.transform().set_localPosition(kHeroineParking);
    // She is one object for the whole run: a sorting order or mask a level gave her must not
    // reach the levels after it.
    if (vel::SkeletonAnimation* drawing = heroine->mcAnimation.get()) {
        // Captured once, on the first call, which Start's LoadLevel makes before it builds a
        // level. If the scene gave her order 2 and a level sets 7, the next level gets 2 back.
        if (!heroineLook_) heroineLook_ = HeroineLook{drawing->sortingOrder, drawing->maskInteraction};
        drawing->sortingOrder = heroineLook_->sortingOrder;
        drawing->maskInteraction = heroineLook_->maskInteraction;
    }
}

// Handing an object over gives the manager the duty to destroy it, at the latest on the next
// LoadLevel. Null is ignored.
void LevelManager::AddObjectAttach(vel::GameObject* obj) {
    if (obj) objectAttachs.emplace_back(obj);
}

void LevelManager::ClearObjectAttach() {
    for (const vel::Ref<vel::GameObject>& obj : objectAttachs)
        if (vel::GameObject* live = obj.get()) engine().Destroy(live);
    objectAttachs.clear();
}

// ---------------------------------------------------------------- results

vel::Transform* LevelManager::Center() {
    // Only a found object is remembered; a miss is searched for and logged again on the next call.
    if (!_center) {
        _center = engine().Find("Center");
        if (!_center) vel::Log::Error("LevelManager: the scene has no object named \"Center\"; marks go to the camera's centre");
    }
    return _center ? &_center->transform() : nullptr;
}

// A failure does not set won_, so a success can still follow it in the same level; after a success
// both kinds are ignored. The event goes out before the mark is looked up, so the HUD hears of the
// result even when no mark is set.
void LevelManager::ShowResult(vel::Transform* destination, Result result) {
    if (won_) return;  // one success per level load: a second tap must not pay twice
    DataCreatePlayer* record = Record();
    vel::Ref<vel::GameObject> mark;
    if (result == Result::False) {
        EventDispatcherExtension::PostEvent(this, EventID::ShowEndGame, false);
        mark = fail;
    } else {
        // Set before the event is posted, so a listener that reports another result from inside it
        // is turned away.
        won_ = true;
        EventDispatcherExtension::PostEvent(this, EventID::ShowEndGame, true);
        MoveHandToScreen();
        Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::HandClap);
        mark = success;
    }
    isGameplaying = false;

    vel::GameObject* shown = mark.get();
    if (!shown) {
        vel::Log::Errorf("LevelManager: the {} mark is not set", result == Result::True ? "success" : "failure");
        return;
    }
    // The level and retry count are handed over before activation, so they are in place for
    // whatever the mark starts when it becomes active.
    if (auto* appear = shown->GetComponent<ResultAppear>())
        appear->SetReport(record ? record->currentLevel : 0, TrackingHelper::countRetry());
    shown->SetActive(true);
    // Without a destination the mark goes to the camera's x and y at z 0, not to the camera's own
    // depth.
    shown->transform().set_position(KeepOnScreen(*shown, destination ? WorldPositionOf(*destination) : [this] {
        vel::Vector3 c = SceneCamera().transform().position();
        return vel::Vector3{c.x, c.y, 0};
    }()));
    // ResultAppear has precedence; a mark without it plays the same clip directly on its animator,
    // if it has one.
    if (auto* appear = shown->GetComponent<ResultAppear>()) appear->PlayAppear();
    else if (auto* animator = shown->GetComponent<vel::Animator>()) animator->Play(ResultAppear::kAppearClip);
}

vel::Vector3 LevelManager::KeepOnScreen(vel::GameObject& mark, vel::Vector3 at) {
    // A target that has walked off screen (Level 1's heroine ends beyond the right edge) must not
    // take the player's result with it.
    vel::Vector2 half{0, 0};
    if (auto* sprite = mark.GetComponent<vel::SpriteRenderer>()) {
        // A sprite without a width of its own falls back to its shape's size. Only the mark's
        // local scale is applied, made positive so that a mirrored mark still has a valid half
        // size. Without a sprite renderer the half size stays 0 and just the mark's position is
        // kept in view.
        vel::Vector2 size = sprite->sprite.size.x > 0 ? sprite->sprite.size : sprite->sprite.shape.size;
        half = {size.x * std::abs(mark.transform().localScale().x) / 2, size.y * std::abs(mark.transform().localScale().y) / 2};
    }
    vel::Camera& cam = SceneCamera();
    vel::Vector3 c = cam.transform().position();
    vel::Vector2 view = cam.viewSize();
    auto clamp = [](float v, float centre, float extent, float margin) {
        // With the centre at 0, a view 10 wide and a half size of 1, the range is -4 to 4, so a
        // target at 7 is marked at 4.
        float lo = centre - extent / 2 + margin, hi = centre + extent / 2 - margin;
        // A mark larger than the view, say half size 6 in a width of 10, gives lo 1 and hi -1.
        // std::clamp is undefined for such a range, so the mark is centred.
        return lo > hi ? centre : std::clamp(v, lo, hi);
    };
    return {clamp(at.x, c.x, view.x, half.x), clamp(at.y, c.y, view.y, half.y), at.z};
}

vel::Vector3 LevelManager::WorldPositionOf(vel::Transform& destination) {
    // An interface object's transform is in reference pixels: its place is its rectangle's centre.
    vel::UiLayout layout = vel::ComputeLayout(destination.gameObject());
    // World objects already have a usable position and keep their z; interface objects are
    // converted through the camera and put at z 0.
    if (!layout.inUi) return destination.position();
    vel::Rect r = layout.ScreenBounds();
    vel::Camera& cam = SceneCamera();
    vel::Vector3 world = cam.ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    return {world.x, world.y, 0};
}

// ---------------------------------------------------------------- the hand

vel::Camera& LevelManager::SceneCamera() { return camera ? *camera : vel::Camera::main(); }

// viewportY runs from 0 at the bottom edge to 1 at the top. For a view 10 high centred on y 0, -1
// gives -15 and -0.2 gives -7.
vel::Vector3 LevelManager::HandPoint(float viewportY) {
    return SceneCamera().ViewportToWorldPoint({0.5f, viewportY, 10});
}

void LevelManager::SetDefaultPositionHand() {
    if (!handClap) return;
    // A win's slide still running would carry the hand back up.
    vel::Tween::Kill(handClap->transform());
    handClap->transform().set_position(HandPoint(-1));
}

void LevelManager::MoveHandToScreen() {
    if (!handClap) return;
    if (DisplayOptions::CalmMotion()) {
        // Calmer motion: the hand is simply there, without the slide up.
        vel::Tween::Kill(handClap->transform());
        handClap->transform().set_position(HandPoint(-0.2f));
        return;
    }
    // The tween runs on the hand's transform, the same target that SetDefaultPositionHand kills;
    // starting it on another object would leave that kill without effect.
    vel::Tween::Move(handClap->transform(), HandPoint(-0.2f), kHandTweenSeconds);
}
