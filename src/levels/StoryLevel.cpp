/*
 * Static helpers that keep no state of their own: the heroine and the HUD are fetched from the
 * level manager on each call. Delayed steps are bound to the level through BoundAction before they
 * are handed on, so they do not outlive it. The pointer tests combine a mouse button state with
 * where the press began, and positions are converted through the main camera.
 */
#include "levels/StoryLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/HUDPanelController.h"
#include "screens/LocalizeHelper.h"
#include "screens/Localization.h"
#include "screens/SoundManager.h"
#include "util/BoundAction.h"
#include "util/Extensions.h"

MCController* StoryLevel::PlaceHeroine(vel::Component& level, vel::GameObject* parent, const vel::Vector3* rotation,
                                       const vel::Vector3* scale, const vel::Vector3* position) {
    MCController* heroine = LevelManager::Instance().mcController.get();
    if (!heroine) {
        vel::Log::Errorf("{}: the level manager has no heroine to place", level.Describe());
        return nullptr;
    }
    vel::Transform& t = heroine->transform();
    // Must come before the local values are set: keeping the world pose makes SetParent recompute
    // the local ones, which would overwrite anything set earlier. A null parent leaves her without
    // one.
    t.SetParent(parent ? &parent->transform() : nullptr, true);
    if (rotation) t.set_localEulerAngles(*rotation);
    if (scale) t.set_localScale(*scale);
    if (position) t.set_localPosition(*position);
    return heroine;
}

void StoryLevel::Fade(vel::Component& level, std::function<void()> atBlack) {
    // Bound before the HUD is looked up, so the fade and the fallback both run the same
    // level-bound action.
    std::function<void()> bound = BoundAction::To(level, std::move(atBlack));
    HUDPanelController* hud = LevelManager::Instance().uiPanelControl.get();
    if (!hud) {
        // A play scene without its HUD still plays the level, only without the black.
        vel::Log::Warningf("{}: no HUD to fade the screen; the step goes on without the fade", level.Describe());
        // The step is still put off by half a second instead of running inside this call.
        After(level, 0.5f, std::move(bound));
        return;
    }
    hud->FadeScreen(std::move(bound), {});
}

void StoryLevel::After(vel::Component& level, float seconds, std::function<void()> action) {
    Extensions::StartDelayMethod(&level, seconds, BoundAction::To(level, std::move(action)));
}

void StoryLevel::Play(const vel::AssetPath& clip, bool loop) {
    if (clip.empty()) return;
    Korvel::Sound::SoundManager::PlaySound(vel::AudioSystem::Current().LoadClip(clip.path), loop);
}

void StoryLevel::StopSounds() { Korvel::Sound::SoundManager::StopAllSounds(); }

bool StoryLevel::PressedInWorld() {
    return vel::Input::current().GetMouseButtonDown() && !vel::UiSystem::Current().PressBeganOnUi();
}

bool StoryLevel::HeldInWorld() {
    return vel::Input::current().GetMouseButton() && !vel::UiSystem::Current().PressBeganOnUi();
}

// What counts is where the press began, not where it ends: a drag from a button released over the
// world is ignored, while one begun in the world and released over the interface is reported.
bool StoryLevel::ReleasedInWorld() {
    return vel::Input::current().GetMouseButtonUp() && !vel::UiSystem::Current().PressBeganOnUi();
}

vel::Vector2 StoryLevel::PointerWorld() {
    vel::Vector3 world = vel::Camera::main().ScreenToWorldPoint(vel::Input::current().mousePosition());
    return {world.x, world.y};
}

vel::GameObject* StoryLevel::ObjectUnderPointer() {
    // With no direction and no length the ray shrinks to a point, so only a collider covering the
    // pointer's position can be hit.
    vel::RaycastHit2D hit = vel::Physics2D::Raycast(PointerWorld(), {0, 0}, 0);
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

// Depth is left out: (0, 0, 0) and (3, 4, 10) are 5 apart.
float StoryLevel::PlaneDistance(const vel::Transform& a, const vel::Transform& b) {
    vel::Vector3 pa = a.position(), pb = b.position();
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

void StoryLevel::SetText(const vel::Ref<vel::Label>& label, std::string_view key) {
    if (!label) return;
    // The key has to be stored in the helper, not just the text in the label; otherwise the
    // helper's next Localize would bring back the text of its old key.
    if (LocalizeHelper* helper = label->gameObject().GetComponent<LocalizeHelper>()) {
        helper->Key = std::string(key);
        helper->Localize();
        return;
    }
    // Without a helper the text is looked up once and stays in the language current at this call.
    label->text = Korvel::Localization::Localization::Current().Get("localize", std::string(key));
}

void StoryLevel::SetActive(const vel::Ref<vel::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void StoryLevel::PointBubbleAt(const vel::Ref<vel::GameObject>& bubble, const vel::Transform& speaker) {
    vel::UiRect* rect = bubble ? bubble->GetComponent<vel::UiRect>() : nullptr;
    if (!rect) return;
    // The shared bubble's body reaches 140 pixels left of its tail and 300 to the right.
    constexpr float kLeft = 140, kRight = 300;
    const float x = vel::Camera::main().WorldToScreenPoint(speaker.position()).x;
    // Only x changes, and the screen value is used as it is, so the bubble's anchor has to lie at
    // the screen's left edge. A speaker at x 100 puts the bubble at 140, and on the right it stops
    // 300 short of the screen width; in both cases the tail no longer meets the speaker exactly.
    rect->anchoredPosition.x = std::clamp(x, kLeft, vel::Input::kScreenWidth - kRight);
}
