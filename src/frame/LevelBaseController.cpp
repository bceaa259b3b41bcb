/*
 * Turns a level's answers and endings into results on screen. The success paths check the level
 * manager's play state, close play and ask LevelManager::ShowResult for the mark; the failure
 * paths play the wrong sound and go straight to ShowResult. Template controls arrive through the
 * names bound in Methods, where Target resolves a text argument to the object that receives the
 * mark.
 */
#include "frame/LevelBaseController.h"

#include "frame/GameManager.h"
#include "frame/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "screens/SoundManager.h"

using Korvel::Sound::SoundManager;
using Korvel::Sound::SoundName;

void LevelBaseController::LevelComplete() {
    LevelManager& manager = LevelManager::Instance();
    if (manager.HasWon()) return;
    manager.isGameplaying = false;
    manager.ShowResult(manager.Center(), Result::True);
}

void LevelBaseController::LevelLose() {
    SoundManager::PlaySound(SoundName::Wrong);
    LevelManager& manager = LevelManager::Instance();
    manager.ShowResult(manager.Center(), Result::False);
}

void LevelBaseController::ClickCorrect(vel::Transform* targetTransform) {
    LevelManager& manager = LevelManager::Instance();
    // Tested before the sound, so a further tap after a win is silent as well as without effect.
    if (manager.HasWon()) return;
    SoundManager::PlaySound(SoundName::Win);
    manager.isGameplaying = false;
    manager.ShowResult(targetTransform, Result::True);
}

void LevelBaseController::ClickInCorrect(vel::Transform* targetTransform) {
    SoundManager::PlaySound(SoundName::Wrong);
    LevelManager::Instance().ShowResult(targetTransform, Result::False);
}

void LevelBaseController::ClickCorrect() {
    SoundManager::PlaySound(SoundName::Win);
    LevelManager& manager = LevelManager::Instance();
    // This overload tests isGameplaying, not HasWon. ShowResult clears that flag for a wrong
    // answer too, so the flag being down does not mean the level was won.
    if (!manager.isGameplaying) return;
    manager.isGameplaying = false;
    manager.ShowResult(manager.Center(), Result::True);
}

void LevelBaseController::ClickInCorrect() {
    SoundManager::PlaySound(SoundName::Wrong);
    LevelManager& manager = LevelManager::Instance();
    manager.ShowResult(manager.Center(), Result::False);
}

// The row follows the record's current level, not this object; a level number outside the table
// also gives null.
const LevelDesign* LevelBaseController::levelData() const {
    GameManager* game = GameManager::Instance();
    if (!game || !game->dataCreatePlayer) return nullptr;
    return LevelManager::Instance().LevelDesignRow(game->dataCreatePlayer->currentLevel);
}

vel::Transform* LevelBaseController::Target(const std::string& path) {
    vel::Transform* found = nullptr;
    // "/A/B" is searched in the scene as "A/B"; "A/B" is searched from this object's own
    // transform.
    if (!path.empty() && path.front() == '/') {
        if (vel::GameObject* o = engine().Find(path.substr(1))) found = &o->transform();
    } else {
        found = transform().Find(path);
    }
    if (!found) vel::Log::Errorf("{}: no object '{}' to show the result at", Describe(), path);
    return found;
}

void LevelBaseController::Methods(vel::MethodVisitor& m) {
    m("LevelComplete", [this] { LevelComplete(); });
    m("LevelLose", [this] { LevelLose(); });
    m("ClickCorrect", [this](const vel::MethodArg& arg) {
        std::string path = vel::ArgText(arg);
        // Empty text picks the overload that marks "Center". A path that finds nothing shows no
        // result at all, since Target has already logged it.
        if (path.empty()) ClickCorrect();
        else if (vel::Transform* target = Target(path)) ClickCorrect(target);
    });
    m("ClickInCorrect", [this](const vel::MethodArg& arg) {
        std::string path = vel::ArgText(arg);
        if (path.empty()) ClickInCorrect();
        else if (vel::Transform* target = Target(path)) ClickInCorrect(target);
    });
}
