#pragma once
// A scene object: a name, an active flag, a layer, a Transform and the components it owns.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace vel {

class Engine;

class GameObject final : public Object {
public:
    /// Objects are made by the Engine (CreateObject, templates); `Create` uses the current engine.
    static GameObject& Create(std::string name = "New Game Object", Transform* parent = nullptr);
    /// The active object with this name (or path "A/B"), or null.
    static GameObject* Find(std::string_view name);

    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    /// Root objects carry their scene; children belong to the scene of their root.
    int sceneId() const;

    /// Adds a component; it wakes at once when the object is active (or when a template finishes building).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddComponent(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitTree(includeInactive, [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Visits this object and its descendants in hierarchy order until `fn` returns false.
    template <class F> bool VisitTree(bool includeInactive, F&& fn) {
        if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return true;
        if (!fn(*this)) return false;
        auto children = transform_.children();
        for (Transform* child : children)
            if (!child->gameObject().VisitTree(includeInactive, fn)) return false;
        return true;
    }

    /// "Root/Child/Name", for log lines and template references.
    std::string Path() const;
    /// The template or scene file that made this object (empty for one made in code), so that a
    /// complaint about an asset it uses can say where to mend it.
    const std::string& source() const { return source_; }
    void set_source(std::string file) { source_ = std::move(file); }

private:
    friend class Engine;
    friend class Transform;

    Engine& engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    int layer_ = 0;
    int sceneId_ = 0;
    std::string source_;
};

}  // namespace vel
