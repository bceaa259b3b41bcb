/*
 * Keeps reusable copies of one template on a stack of inactive objects, so that a Spawn reuses a
 * parked copy before it builds a new one. Spawn makes the container again if it was lost, takes
 * the top live entry or calls MakeCopy, then poses and activates the result. Despawn accepts only
 * objects whose PoolIdentify points at this pool, and pushes them back on the stack. Destroyed
 * objects turn up as null references in both lists and are dropped there. DestroyAll is final,
 * because Spawn refuses to work without a template.
 */
#include "util/Pool.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "util/PoolIdentify.h"

using vel::GameObject;
using vel::Quaternion;
using vel::Vector3;

namespace {

/// Holds back Awake and OnEnable of what is built inside it until it closes.
class WakeBatch {
public:
    // The destructor ends the batch on each way out of the scope, including the early return in
    // MakeCopy and a throw.
    explicit WakeBatch(vel::Engine& engine) : engine_(engine) { engine_.BeginBatch(); }
    ~WakeBatch() { engine_.EndBatch(); }
    WakeBatch(const WakeBatch&) = delete;
    WakeBatch& operator=(const WakeBatch&) = delete;

private:
    vel::Engine& engine_;
};

// Bounds RootName when templates refer to each other in a circle: at depth 16 it stops following
// them and falls back to the asset path.
constexpr int kMaxTemplateNesting = 16;

// "props/Star" gives "Star"; a path without a slash is returned whole.
std::string LastSegment(const std::string& assetPath) {
    auto slash = assetPath.rfind('/');
    return assetPath.substr(slash == std::string::npos ? 0 : slash + 1);
}

// Tries the root's own name, then the name of the template it places, then the last part of the
// asset path, and "GameObject" when there is no path.
std::string RootName(const vel::Template& source, int depth) {
    const auto& root = source.root;
    if (root.is_object()) {
        if (auto it = root.find("name"); it != root.end() && it->is_string()) return it->get<std::string>();
        // A root that places another template takes that template's name.
        if (auto it = root.find("template"); it != root.end() && it->is_string() && depth < kMaxTemplateNesting)
            if (auto inner = vel::Resources::Load<vel::Template>(it->get<std::string>()))
                return RootName(*inner, depth + 1);
    }
    return source.assetPath.empty() ? "GameObject" : LastSegment(source.assetPath);
}

}  // namespace

Pool::Pool(std::shared_ptr<const vel::Template> prefabs, std::int32_t initQuantify) : prefab(std::move(prefabs)) {
    if (!prefab) throw std::invalid_argument("Pool: no template to copy");
    // Set before the capacity check and MakeContainer, since both use the name. Both throws come
    // before the container is made, so a refused pool leaves no object in the scene.
    name_ = TemplateName(*prefab);
    if (initQuantify < 0)
        throw std::invalid_argument(fmt::format("Pool '{}': initial capacity {} is below 0", name_, initQuantify));
    inactive.reserve(static_cast<std::size_t>(initQuantify));
    MakeContainer();
}

Pool::~Pool() {
    for (auto& ref : copies_)
        if (GameObject* copy = ref.get())
            if (auto* id = copy->GetComponent<PoolIdentify>(); id && id->pool == this) id->pool = nullptr;
}

std::string Pool::TemplateName(const vel::Template& source) { return RootName(source, 0); }

GameObject* Pool::Spawn(Vector3 position, Quaternion rotation) {
    if (!prefab) {
        vel::Log::Errorf("Pool '{}': Spawn after DestroyAll; this pool has no template any more", name_);
        return nullptr;
    }
    if (!prefabContrainer) MakeContainer();  // lost with the scene it belonged to
    GameObject* copy = TakeParked();
    if (!copy) copy = MakeCopy(position, rotation);
    if (!copy) return nullptr;
    // A parked copy is still inactive here, so whatever runs on activation already sees the new
    // pose.
    copy->transform().set_position(position);
    copy->transform().set_rotation(rotation);
    copy->SetActive(true);
    return copy;
}

void Pool::Despawn(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) {
        vel::Log::Warningf("Pool '{}': Despawn of a missing or destroyed object ignored", name_);
        return;
    }
    auto* id = obj->GetComponent<PoolIdentify>();
    if (!id || id->pool != this) {
        vel::Log::Warningf("Pool '{}': '{}' is not a copy of this pool; Despawn ignored", name_, obj->Path());
        return;
    }
    // Parking a copy twice would put it on the stack twice, and two later Spawns would hand out
    // the same object.
    if (IsParked(*obj)) {
        vel::Log::Warningf("Pool '{}': '{}' is already parked; Despawn ignored", name_, obj->Path());
        return;
    }
    obj->SetActive(false);
    inactive.emplace_back(obj);
}

void Pool::ReturnPool() {
    GameObject* container = prefabContrainer.get();
    if (!container) return;
    auto children = container->transform().children();  // Despawn may run game code that re-parents
    for (vel::Transform* child : children) {
        // Parked copies are inactive, so they are skipped here instead of each causing an "already
        // parked" warning.
        GameObject& copy = child->gameObject();
        if (!copy.IsDestroyed() && copy.activeSelf()) Despawn(&copy);
    }
}

void Pool::DestroyAll() {
    // Released before the unload at the end, so that this pool no longer keeps the template in
    // use.
    prefab.reset();
    inactive.clear();
    if (GameObject* container = prefabContrainer.get()) {
        vel::Engine& engine = container->engine();
        auto children = container->transform().children();
        for (vel::Transform* child : children) engine.Destroy(&child->gameObject());
        engine.Destroy(container);
    }
    prefabContrainer.reset();
    if (vel::Engine::HasCurrent()) vel::Resources::UnloadUnusedAssets();
}

GameObject* Pool::TakeParked() {
    while (!inactive.empty()) {
        vel::Ref<GameObject> top = inactive.back();
        inactive.pop_back();
        if (GameObject* copy = top.get()) return copy;  // copies destroyed by someone else are dropped
    }
    return nullptr;
}

GameObject* Pool::MakeCopy(Vector3 position, Quaternion rotation) {
    // Not checked for null: Spawn makes sure the container exists before it calls this.
    GameObject* container = prefabContrainer.get();
    GameObject* copy = nullptr;
    {
        // The copy wakes named, placed, identified and under the container.
        WakeBatch batch(container->engine());
        copy = vel::Instantiate(*prefab, nullptr);
        if (!copy) {
            vel::Log::Errorf("Pool '{}': could not make copy {} from '{}'", name_, nextId, prefab->Source());
            return nullptr;
        }
        copy->transform().set_position(position);
        copy->transform().set_rotation(rotation);
        // Pads to two digits: 7 gives "Star_07" and 100 gives "Star_100". The number advances only
        // after a successful build, so a failed one leaves no gap.
        copy->set_name(fmt::format("{}_{:02}", name_, nextId));
        ++nextId;
        copy->AddComponent<PoolIdentify>().pool = this;
        copy->transform().SetParent(&container->transform(), true);
    }
    // Pruned whenever a copy is added, so references to destroyed copies do not pile up.
    std::erase_if(copies_, [](const vel::Ref<GameObject>& ref) { return !ref; });
    copies_.emplace_back(copy);
    return copy;
}

bool Pool::IsParked(const GameObject& obj) const {
    return std::any_of(inactive.begin(), inactive.end(),
                       [&](const vel::Ref<GameObject>& ref) { return ref.get() == &obj; });
}

void Pool::MakeContainer() { prefabContrainer = &vel::Engine::Current().CreateObject(name_ + "_pool"); }
