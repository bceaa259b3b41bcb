#pragma once
// Copies of one template kept for reuse: Spawn takes a parked copy when there is one, Despawn parks
// a copy instead of destroying it. Every copy lives under one container object "<name>_pool" and
// is named "<name>_00", "<name>_01" … "<name>_10" … in the order the pool made it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"

class Pool {
public:
    /// Makes the container in the active scene and room for `initQuantify` parked copies; no copies
    /// yet. Throws std::invalid_argument for a null template.
    Pool(std::shared_ptr<const vel::Template> prefabs, std::int32_t initQuantify);
    /// Copies still alive stop pointing back at this pool; they are not destroyed.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// An active copy at this world pose; null (with an error line) after DestroyAll or when the
    /// template cannot be built. A container lost to a scene load is made again.
    vel::GameObject* Spawn(vel::Vector3 position, vel::Quaternion rotation);
    /// Deactivates and parks an active copy of this pool. Anything else is ignored with a warning.
    void Despawn(vel::GameObject* obj);
    /// Despawns every active copy under the container.
    void ReturnPool();
    /// Destroys every copy and the container, forgets the template and unloads unused assets.
    void DestroyAll();
    bool CheckPoolExist() const { return static_cast<bool>(prefabContrainer); }
    vel::GameObject* GetPrefabContainer() const { return prefabContrainer.get(); }

    /// "Star" for a template named Star: the name every copy starts with.
    const std::string& name() const { return name_; }

    /// The name a template's root object gets when it is built.
    static std::string TemplateName(const vel::Template& source);

private:
    vel::GameObject* TakeParked();
    vel::GameObject* MakeCopy(vel::Vector3 position, vel::Quaternion rotation);
    bool IsParked(const vel::GameObject& obj) const;
    void MakeContainer();

    std::int32_t nextId = 0;
    std::vector<vel::Ref<vel::GameObject>> inactive;  // a stack: the last parked on top
    vel::Ref<vel::GameObject> prefabContrainer;
    std::shared_ptr<const vel::Template> prefab;
    std::string name_;
    std::vector<vel::Ref<vel::GameObject>> copies_;  // every live copy, to unhook them when the pool goes
};
