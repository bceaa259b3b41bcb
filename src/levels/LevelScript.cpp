#include "levels/LevelScript.h"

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
#include "screens/HUDPanelController.h"
#include "screens/SoundManager.h"
#include "util/BoundAction.h"
#include "util/Extensions.h"

namespace {

constexpr float kFadeToBlackSeconds = 0.5f;  // the HUD's fade reaches black after this
constexpr float kStampBakePixelsPerUnit = 64;  // a stamp shape of 1 unit is 64 samples across

}  // namespace

LevelScript::Action LevelScript::Bound(LevelBaseController& level, Action action) {
    return BoundAction::To(level, std::move(action));
}

void LevelScript::After(LevelBaseController& level, float seconds, Action action) {
    Extensions::StartDelayMethod(&level, seconds, Bound(level, std::move(action)));
}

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

void LevelScript::PlaceHeroine(MCController& heroine, vel::Transform& parent, vel::Vector3 localPosition, float scale,
                               std::optional<vel::Vector3> localRotation) {
    vel::Transform& t = heroine.transform();
    t.SetParent(&parent, true);
    if (localRotation) t.set_localEulerAngles(*localRotation);
    t.set_localScale({scale, scale, scale});
    t.set_localPosition(localPosition);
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

void LevelScript::StopAllSounds() { Korvel::Sound::SoundManager::StopAllSounds(); }

vel::GameObject* LevelScript::Tapped() {
    vel::Vector3 world = vel::Camera::main().ScreenToWorldPoint(vel::Input::current().mousePosition());
    vel::RaycastHit2D hit = vel::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0);
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

std::optional<vel::StampShape> LevelScript::LoadStamp(const vel::AssetPath& asset) {
    if (asset.empty()) {
        vel::Log::Error("LevelScript: no stamp shape is set");
        return std::nullopt;
    }
    auto text = vel::Resources::Load<vel::TextAsset>(asset.path);
    if (!text) return vel::DestructibleSprite::LoadStamp(asset);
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

bool LevelScript::Check(const vel::Component& level, std::initializer_list<Required> fields) {
    bool all = true;
    for (const Required& r : fields)
        if (!r.set) {
            vel::Log::Errorf("{}: field '{}' is not set; the level does not start", level.Describe(), r.field);
            all = false;
        }
    return all;
}
