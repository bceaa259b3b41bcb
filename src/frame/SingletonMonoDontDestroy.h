#pragma once
// Base of the persistent services (GameManager, ResourcesUtil, AdsManager, AdvertisementManager,
// BaseTracking): reached as T::Instance(), made on first access from the template
// "Managers/<T>", kept across scene loads. Services put their start-up in OnAwake; a service that
// overrides OnDestroy calls this base's OnDestroy first.
#include <mutex>
#include <string>

#include "frame/ServiceName.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

template <class T>
class SingletonMonoDontDestroy : public vel::Component {
public:
    /// The service, or null once the application is quitting. A missing template ends the run
    /// with a packaging error naming its path.
    static T* Instance() {
        State& s = state();
        std::lock_guard lock(s.lock);
        if (s.applicationIsQuitting) return nullptr;
        if (T* live = s.instance.get()) return live;
        s.instance = vel::Engine::Current().FindObjectOfType<T>(true);
        if (s.instance) return s.instance.get();
        return CreateFromTemplate(s);
    }
    /// True while a live instance is registered (does not create one).
    static bool IsNull() { return !state().instance; }
    static bool ApplicationIsQuitting() { return state().applicationIsQuitting; }

    std::string GetClassName() const { return className; }

    void Awake() final {
        State& s = state();
        {
            std::lock_guard lock(s.lock);
            if (!s.instance) s.instance = vel::Ref<T>(static_cast<T*>(this));
        }
        OnAwake();
    }
    void OnDestroy() override {
        State& s = state();
        std::lock_guard lock(s.lock);
        // Only the registered instance ends the service: a stray copy in a scene does not.
        if (s.instance.get() == this || s.instance.IsDangling()) s.applicationIsQuitting = true;
    }

protected:
    virtual void OnAwake() {}
    std::string className;

private:
    struct State {
        std::recursive_mutex lock;  // a service whose creation reaches its own Instance gets itself
        vel::Ref<T> instance;
        bool applicationIsQuitting = false;
    };
    static State& state() { return vel::Engine::Current().Static<State>(); }

    static T* CreateFromTemplate(State& s) {
        vel::Engine& engine = vel::Engine::Current();
        std::string name = service_name::Plain(typeid(T));
        std::string path = "Managers/" + name;
        std::string error;
        auto source = vel::Resources::Load<vel::Template>(path, error);
        if (!source) {
            // A file that is there but broken is the designer's to mend, not a missing one.
            engine.Fail(error.empty() ? "the service template " + path + " is missing: the game's files are incomplete"
                                      : "the service template " + path + " cannot be used: " + error);
            return nullptr;
        }
        // Registered before any Awake of the new tree runs.
        engine.BeginBatch();
        vel::GameObject* object = vel::Instantiate(*source);
        T* service = object ? object->GetComponentInChildren<T>(true) : nullptr;
        if (service) {
            s.instance = vel::Ref<T>(service);
            object->set_name("(singleton) " + name);
            engine.DontDestroyOnLoad(*object);
        }
        engine.EndBatch();
        if (!service) {
            if (object) engine.Destroy(object);
            engine.Fail("the service template " + path + " holds no " + name + " component");
            return nullptr;
        }
        return s.instance.get();
    }
};
