/*
 * Gives level scripts their shared steps as static functions that hold no state of their own, so
 * each call works from the level, the scene references or the asset paths passed in. Delayed and
 * faded steps go through Bound before they are handed to a timer or the HUD. The heroine is looked
 * up from the level manager on each request and then moved under the level's own objects. Pointer
 * helpers turn the screen position into a world point, and StampStroke turns a finger move into
 * one stretched, rotated stamp. Missing scene parts mostly cost an error line or a skipped step,
 * not a crash.
 */
#include "levels/LevelScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/LevelBaseController.h"
#include "frame/LevelManager.h"
#include "levels/MCController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ShapeDesc.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/scene/SpriteSource.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/HUDPanelController.h"
#include "screens/LocalizeHelper.h"
#include "screens/Localization.h"
#include "screens/SoundManager.h"
#include "util/BoundAction.h"
#include "util/Extensions.h"

namespace {

constexpr float kFadeToBlackSeconds = 0.5f;  // the HUD's fade reaches black after this
constexpr float kStampBakePixelsPerUnit = 64;  // a stamp shape of 1 unit is 64 samples across
constexpr float kRadiansToNegatedDegrees = -57.29578f;  // the stamp turns clockwise as the move turns

}  // namespace

LevelScript::Action LevelScript::Bound(LevelBaseController& level, Action action) {
    return BoundAction::To(level, std::move(action));
}

// Binds the action itself, so callers pass it unbound.
void LevelScript::After(LevelBaseController& level, float seconds, Action action) {
    Extensions::StartDelayMethod(&level, seconds, Bound(level, std::move(action)));
}

// With a HUD the action is bound here. Without one it goes on unbound, because After does the
// binding.
void LevelScript::Fade(LevelBaseController& level, Action atBlack) {
    if (HUDPanelController* hud = LevelManager::Instance().uiPanelControl.get()) {
        hud->FadeScreen(Bound(level, std::move(atBlack)), nullptr);
        return;
    }
    vel::Log::Errorf("{}: the scene has no HUD to fade the screen; the step runs without a fade", level.Describe());
    After(level, kFadeToBlackSeconds, std::move(atBlack));
}

MCController* LevelScript::Heroine(LevelBaseController& level) {
    MCController* heroine = LevelManager::Instance().mcController.get();
    if (!heroine) vel::Log::Errorf("{}: the level manager has no heroine to place", level.Describe());
    return heroine;
}

void LevelScript::PlaceHeroine(MCController& heroine, vel::Transform& parent, vel::Vector3 localPosition, Scale scale,
                               std::optional<vel::Vector3> localRotation) {
    vel::Transform& t = heroine.transform();
    // Re-parenting must come first: keeping the world pose rewrites the local values, so a
    // position or scale set earlier would be lost. The same rewrite is why an omitted rotation
    // leaves her facing as she did in the world, even under a turned parent.
    t.SetParent(&parent, true);
    if (localRotation) t.set_localEulerAngles(*localRotation);
    t.set_localScale(scale.value);
    t.set_localPosition(localPosition);
}

// Null means only that there is no heroine. A missing parent still returns her, so a non-null
// result does not prove that she was placed.
MCController* LevelScript::TakeHeroine(LevelBaseController& level, const vel::Ref<vel::GameObject>& parent,
                                       vel::Vector3 localPosition, Scale scale,
                                       std::optional<vel::Vector3> localRotation) {
    MCController* heroine = Heroine(level);
    if (!heroine) return nullptr;
    if (vel::GameObject* p = parent.get())
        PlaceHeroine(*heroine, p->transform(), localPosition, scale, localRotation);
    else
        vel::Log::Errorf("{}: no object to place the heroine under; she stays where she is", level.Describe());
    return heroine;
}

void LevelScript::Show(const vel::Ref<vel::GameObject>& object) {
    if (vel::GameObject* o = object.get()) o->SetActive(true);
}

void LevelScript::Hide(const vel::Ref<vel::GameObject>& object) {
    if (vel::GameObject* o = object.get()) o->SetActive(false);
}

void LevelScript::Play(const vel::AssetPath& clip, bool loop) {
    if (clip.empty()) return;
    if (auto loaded = vel::AudioSystem::Of(vel::Engine::Current()).LoadClip(clip.path))
        Korvel::Sound::SoundManager::PlaySound(loaded, loop);
}

// Matches by clip object, so each playing source of that clip stops, not just the one started
// last. Sources that hold the clip but are not playing are left alone.
void LevelScript::Stop(const vel::AssetPath& clip) {
    if (clip.empty()) return;
    auto loaded = vel::Resources::Load<vel::AudioClip>(clip.path);
    // A null clip would compare equal to a source that has no clip set, so leave before the loop.
    if (!loaded) return;
    for (auto& [id, audio] : Korvel::Sound::SoundManager::soundsAudio())
        if (audio && audio->Clip == loaded && audio->IsPlaying) audio->Stop();
}

void LevelScript::StopAllSounds() { Korvel::Sound::SoundManager::StopAllSounds(); }

// With a LocalizeHelper the key is stored and the helper writes the text. Without one the text is
// looked up once here and stays as it is until something sets it again.
void LevelScript::SetText(const vel::Ref<vel::Label>& label, std::string_view key) {
    if (!label) return;
    if (LocalizeHelper* helper = label->gameObject().GetComponent<LocalizeHelper>()) {
        helper->Key = std::string(key);
        helper->Localize();
        return;
    }
    label->text = Korvel::Localization::Localization::Current().Get("localize", std::string(key));
}

void LevelScript::PointBubbleAt(const vel::Ref<vel::GameObject>& bubble, const vel::Transform& speaker) {
    vel::UiRect* rect = bubble ? bubble->GetComponent<vel::UiRect>() : nullptr;
    if (!rect) return;
    // The shared bubble's body reaches 140 pixels left of its tail and 300 to the right.
    constexpr float kLeft = 140, kRight = 300;
    // The speaker's screen x goes straight into the bubble's anchored x, held between 140 and the
    // screen width less 300. A speaker at x = 50 therefore puts the bubble at 140, and the tail no
    // longer lines up with him exactly. The clamp needs a screen at least 440 wide, or its lower
    // bound would exceed the upper one.
    const float x = vel::Camera::main().WorldToScreenPoint(speaker.position()).x;
    rect->anchoredPosition.x = std::clamp(x, kLeft, vel::Input::kScreenWidth - kRight);
}

vel::GameObject* LevelScript::Tapped() {
    vel::RaycastHit2D hit = vel::Physics2D::Raycast(PointerWorld(), {0, 0}, 0);
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

vel::Vector2 LevelScript::PointerWorld() {
    vel::Vector3 world = vel::Camera::main().ScreenToWorldPoint(vel::Input::current().mousePosition());
    return {world.x, world.y};
}

// The test looks at where the press began, not where the pointer is now. A drag that starts in the
// scene still counts while it passes over a button, and one that starts on a button stays ignored
// after it leaves it. HeldInWorld and ReleasedInWorld follow the same rule.
bool LevelScript::PressedInWorld() {
    return vel::Input::current().GetMouseButtonDown() && !vel::UiSystem::Current().PressBeganOnUi();
}

bool LevelScript::HeldInWorld() {
    return vel::Input::current().GetMouseButton() && !vel::UiSystem::Current().PressBeganOnUi();
}

bool LevelScript::ReleasedInWorld() {
    return vel::Input::current().GetMouseButtonUp() && !vel::UiSystem::Current().PressBeganOnUi();
}

// Points (0, 0, 5) and (3, 4, -2) are 5 apart, as z plays no part.
float LevelScript::PlaneDistance(const vel::Transform& a, const vel::Transform& b) {
    vel::Vector3 pa = a.position(), pb = b.position();
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

// Tries the path as a text asset first. If there is none, the path is taken as a picture and
// handed to DestructibleSprite; otherwise the text must be a JSON shape. Callers have to handle an
// empty result.
std::optional<vel::StampShape> LevelScript::LoadStamp(const vel::AssetPath& asset) {
    if (asset.empty()) {
        vel::Log::Error("LevelScript: no stamp shape is set");
        return std::nullopt;
    }
    auto text = vel::Resources::Load<vel::TextAsset>(asset.path);
    if (!text) return vel::DestructibleSprite::LoadStamp(asset);
    // Bad JSON, a failed bake and a shape without pixels all end in the catch below, so one broken
    // asset gives one error line and no exception reaches the level.
    try {
        vel::SpriteSource source;
        source.shape = vel::ShapeDesc::FromJson(nlohmann::json::parse(text->text));
        std::string error;
        auto pixels = source.Pixels(kStampBakePixelsPerUnit, error);
        if (!pixels) throw std::runtime_error(error);
        std::vector<std::uint8_t> rgba(pixels->data(), pixels->data() + pixels->pitch() * pixels->height());
        vel::StampShape shape = vel::StampShape::FromRgba(pixels->width(), pixels->height(), rgba);
        if (!shape.Valid()) throw std::runtime_error("the shape has no pixels");
        return shape;
    } catch (const std::exception& e) {
        vel::Log::Errorf("{}: not a stamp shape: {}", asset.path, e.what());
        return std::nullopt;
    }
}

// Takes the direction from the screen move but the centre and length from the world points, so the
// size does not depend on the camera's zoom. The stamp is laid once, midway between the two ends.
void LevelScript::StampStroke(const vel::StampShape& shape, vel::Vector2 from, vel::Vector2 to, float width) {
    float dx = to.x - from.x, dy = to.y - from.y;
    // Passing dx before dy measures the angle from straight up, which lays the stamp's height
    // along the move. Up gives 0, right gives -90 and left gives 90 degrees. A finger that has
    // practically not moved has no direction, so the stamp stays upright.
    float angle = dx * dx + dy * dy < 1e-10f ? 0 : std::atan2(dx, dy) * kRadiansToNegatedDegrees;
    // The engine always has a main camera (a default one when the scene has none).
    vel::Camera& camera = vel::Camera::main();
    vel::Vector3 a = camera.ScreenToWorldPoint({from.x, from.y, 0}), b = camera.ScreenToWorldPoint({to.x, to.y, 0});
    vel::Vector2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
    float length = std::hypot(b.x - a.x, b.y - a.y);
    // The height is the width times the world length, with the length counted as at least 1 so
    // that a resting finger still erases a full square. With width 5, a move of 2 units stamps 5
    // by 10 and a move of 0.2 stamps 5 by 5.
    vel::DestructibleSprite::StampAll(vel::Engine::Current(), shape, centre, {width, width * std::max(length, 1.0f)},
                                      angle, 1);
}

// Goes on after the first unset field, so a single start reports them all.
bool LevelScript::Check(const vel::Component& level, std::initializer_list<Required> fields) {
    bool all = true;
    for (const Required& r : fields)
        if (!r.set) {
            vel::Log::Errorf("{}: field '{}' is not set; the level does not start", level.Describe(), r.field);
            all = false;
        }
    return all;
}
