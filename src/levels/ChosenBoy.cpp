/*
 * Reads the stored choice once per placement and lets that one answer pick the template, the field
 * name for error lines and the local position, so the three always agree. Store and IsGiau share
 * one preference key, which ties the level that writes the choice to the levels that read it.
 */
#include "levels/ChosenBoy.h"

#include <string>

#include "platform/app/PlayerPrefs.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

bool ChosenBoy::IsGiau() { return vel::PlayerPrefs::GetInt(std::string(kPrefKey), 0) != 0; }

bool ChosenBoy::Store(int value) { return vel::PlayerPrefs::SetIntNow(std::string(kPrefKey), value); }

vel::SkeletonAnimation* ChosenBoy::Place(const vel::AssetPath& ngheoPrefab, const vel::AssetPath& giauPrefab,
                                         vel::Transform& parent, vel::Vector3 localEuler, std::string_view who) {
    bool giau = IsGiau();
    const vel::AssetPath& prefab = giau ? giauPrefab : ngheoPrefab;
    const char* field = giau ? "boyGiauCharacterPrefab" : "boyNgheoCharacterPrefab";
    // Tested before building, so that the log tells a field left empty from a template that failed
    // to build.
    if (prefab.path.empty()) {
        vel::Log::Errorf("{}: field '{}' is not set; no boy is placed", who, field);
        return nullptr;
    }
    vel::GameObject* boy = vel::Instantiate(prefab, &parent);
    if (!boy) {
        vel::Log::Errorf("{}: the boy of '{}' ({}) could not be built", who, field, prefab.path);
        return nullptr;
    }
    boy->transform().set_localEulerAngles(localEuler);
    boy->transform().set_localPosition(giau ? kGiauPosition : kNgheoPosition);
    auto* anim = boy->GetComponentInChildren<vel::SkeletonAnimation>(true);
    if (!anim) vel::Log::Errorf("{}: the boy template {} has no vel.SkeletonAnimation", who, prefab.path);
    return anim;
}
