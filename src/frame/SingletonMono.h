#pragma once
// Base of the scene services (LevelManager, EventDispatcher, LoadResourcesController,
// TimeManager): one per scene, found or made on demand, gone with their scene. A second copy in
// the same scene destroys its own object. Services put their start-up in OnAwake.
#include <mutex>
#include <string>

#include "frame/ServiceName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

template <class T>
class SingletonMono : public vel::Component {
public:
    /// The scene's service, made on demand: never null.
    static T& Instance() {
        State& s = state();
        std::lock_guard lock(s.lock);
        if (T* live = s.instance.get()) return *live;
        vel::Engine& engine = vel::Engine::Current();
        if (T* found = engine.FindObjectOfType<T>(true)) {
            s.instance = vel::Ref<T>(found);
            return *found;
        }
        vel::GameObject& object = engine.CreateObject(service_name::Plain(typeid(T)));
        T& made = object.AddComponent<T>();
        s.instance = vel::Ref<T>(&made);
        return made;
    }
    /// True when no live instance is registered (does not create one).
    static bool IsNull() { return !state().instance; }

    void Awake() final {
        State& s = state();
        {
            std::lock_guard lock(s.lock);
            if (s.instance && s.instance.get() != this) {
                engine().Destroy(&gameObject());
                return;
            }
            s.instance = vel::Ref<T>(static_cast<T*>(this));
        }
        OnAwake();
    }

protected:
    virtual void OnAwake() {}

private:
    struct State {
        std::recursive_mutex lock;
        vel::Ref<T> instance;
    };
    static State& state() { return vel::Engine::Current().Static<State>(); }
};
