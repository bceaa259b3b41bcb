/*
 * Finds an existing T in the engine, or adds one to a new persistent object, and remembers it in
 * per-engine state. Instance() is the way in; once OnApplicationQuit or OnDestroy has set the
 * shutdown flag, it returns null for that engine. A subclass that overrides either hook has to
 * call the one here as well, or the flag stays unset.
 */
#pragma once
// A lazily made persistent component, reached as T::Instance(); null with a warning after shutdown.
#include <mutex>
#include <string>

#include "frame/ServiceName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

template <class T>
class Singleton : public vel::Component {
public:
    static T* Instance() {
        State& s = state();
        if (s.m_ShuttingDown) {
            vel::Log::Warning("[Singleton] Instance '" + service_name::Full(typeid(T)) + "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(s.m_Lock);
        if (T* live = s.m_Instance.get()) return live;
        vel::Engine& engine = vel::Engine::Current();
        if (T* found = engine.FindObjectOfType<T>(true)) {
            s.m_Instance = vel::Ref<T>(found);
            return found;
        }
        vel::GameObject& object = engine.CreateObject(service_name::Full(typeid(T)) + " (Singleton)");
        engine.DontDestroyOnLoad(object);
        s.m_Instance = vel::Ref<T>(&object.AddComponent<T>());
        return s.m_Instance.get();
    }

    void OnApplicationQuit() override { state().m_ShuttingDown = true; }
    void OnDestroy() override { state().m_ShuttingDown = true; }

private:
    struct State {
        // Recursive because the lock is held across AddComponent, where T's own start-up may call
        // Instance() again on the same thread.
        std::recursive_mutex m_Lock;
        vel::Ref<T> m_Instance;
        bool m_ShuttingDown = false;
    };
    static State& state() { return vel::Engine::Current().Static<State>(); }
};
