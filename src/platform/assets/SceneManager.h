#pragma once
// Scenes are JSON files "Scenes/<Name>.json": {"name": "Home", "objects": [ ...root objects... ]}.
// A load replaces the active scene at the engine's SceneLoad phase: every root not kept with
// Engine::DontDestroyOnLoad is destroyed, the new objects are built (Awake once all exist), then
// the sceneLoaded subscribers are told.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace vel {

class Component;
class Engine;

struct Scene {
    std::string name;
    int id = 0;
    bool IsValid() const { return id != 0; }
};

/// A scene load under way: progress from 0 to 1, done once the new scene is active.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }
    /// Runs `fn` when the load is done (at once when it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class SceneManager;
    void Finish();

    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

/// The scene-loaded notification: callbacks owned by a component, skipped (and dropped) once it is gone.
class SceneLoadedEvent {
public:
    using Id = std::uint64_t;
    Id Add(Ref<Component> owner, std::function<void(const Scene&)> fn);
    void Remove(Id id);
    void Notify(const Scene& scene);
    std::size_t count() const { return handlers_.size(); }

private:
    struct Handler {
        Id id;
        Ref<Component> owner;
        std::function<void(const Scene&)> fn;
    };
    std::vector<Handler> handlers_;
    Id nextId_ = 1;
};

class SceneManager {
public:
    /// Switches to the scene at this frame's SceneLoad phase; false (error line, nothing changes) when it does not exist.
    static bool LoadScene(std::string_view name);
    /// Loads over a few frames; null (error line, nothing changes) when the scene does not exist.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene GetActiveScene();
    static SceneLoadedEvent& sceneLoaded();

private:
    static std::shared_ptr<AsyncOperation> Queue(std::string_view name, int frames);
    /// The SceneLoad phase: advances the first pending load, switching when its frames are spent.
    static void Step(Engine& engine);
};

}  // namespace vel
