#pragma once
// The world: scene objects, time, the frame loop, routines, timers, input and per-engine statics.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace vel {

class Input;
class RoutineRunner;
class Scheduler;
class ReactiveTimers;
class MainThreadQueue;

/// The steps of one frame, in the order Engine::Tick runs them.
enum class FramePhase {
    Input,           ///< pointer and keys of this frame
    MainThreadWork,  ///< work posted from other threads (SDK callbacks)
    FixedStep,       ///< once per fixed step of 0.02 s: physics, contacts after each step
    Start,           ///< Start of components that have not started
    Update,
    Routines,        ///< delayed calls, tasks
    Tweens,
    Scheduler,       ///< named methods run after a delay or repeatedly
    ReactiveTimers,  ///< interval and one-shot timers on real time
    Destruction,     ///< deferred Destroy
    SceneLoad,       ///< scene switches happen here, after the tick and before drawing
    Render,
};

struct EngineOptions {
    bool manualClock = true;
    double manualStep = 1.0 / 60.0;
    /// Player data folder; empty makes a fresh temporary one that the engine deletes at the end.
    std::filesystem::path dataDir;
    /// Asset roots searched in order; empty means the repository's `assets/`.
    std::vector<std::filesystem::path> assetRoots;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that the game's static calls reach; set while an engine exists.
    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::vector<std::filesystem::path>& assetRoots() const { return options_.assetRoots; }
    void AddAssetRoot(std::filesystem::path root, bool first = true);

    // --- frame loop ---
    /// Runs one frame in the fixed order of FramePhase.
    void Tick();
    void RunFrames(int frames);
    /// Runs frames until `seconds` of real (unscaled) time have passed.
    void RunSeconds(double seconds);
    /// Runs until `done` is true or `maxFrames` have run; returns whether it became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);
    void SetClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    /// The manual clock's step, when the clock is manual.
    void SetManualStep(double step);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    using HookId = std::uint64_t;
    /// Adds work to a phase of every frame; hooks of a phase run in the order added.
    HookId AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(HookId id);

    Input& input() { return *input_; }
    RoutineRunner& routines() { return *routines_; }
    Scheduler& scheduler() { return *scheduler_; }
    ReactiveTimers& timers() { return *timers_; }
    /// Thread-safe: runs `work` on the main thread at the next frame's MainThreadWork phase.
    void Post(std::function<void()> work);

    // --- scene objects ---
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyAfter(GameObject* object, float delay);
    /// Runs the deferred destruction now (the engine does it at the end of every frame).
    void FlushDestruction();
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_)
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    /// While a batch is open, new components wait to wake until it closes (templates build whole first).
    void BeginBatch();
    void EndBatch();

    // --- scenes ---
    static constexpr int kPersistentScene = -1;
    int activeSceneId() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    /// Keeps the object's root alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// Destroys every root of the active scene (kept objects stay) and opens a new empty scene.
    int BeginNewScene(std::string name);

    // --- application ---
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    /// Tells every component that the application quits, once.
    void NotifyQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// A packaging or start-up error the game cannot go on from: logged, and the run ends with it.
    void Fail(std::string message);
    const std::string& fatalError() const { return fatalError_; }

    // --- per-engine statics ---
    /// The engine's instance of T, made on first use and destroyed with the engine (reverse order).
    template <class T> T& Static() {
        std::lock_guard lock(staticsMutex_);
        auto it = statics_.find(std::type_index(typeid(T)));
        if (it != statics_.end()) return *static_cast<T*>(it->second.get());
        auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T& ref = *static_cast<T*>(holder.get());
        statics_.emplace(std::type_index(typeid(T)), holder);
        staticsOrder_.push_back(std::move(holder));
        return ref;
    }
    template <class T> bool HasStatic() const {
        std::lock_guard lock(staticsMutex_);
        return statics_.count(std::type_index(typeid(T))) != 0;
    }

    /// Runs `fn` and logs (never rethrows) anything it throws, naming `where`.
    static void Guard(std::string_view where, const std::function<void()>& fn);
    /// Calls a life-cycle method, logging an exception with the component and its object.
    void Guarded(Component& c, const char* method, const std::function<void()>& fn);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void RunPhase(FramePhase phase);
    void AdvanceTime();
    void RunStarts();
    void RunUpdates();
    void RunFixedSteps();

    void RegisterComponent(Component& c);
    void WakeComponent(Component& c);
    void OnTreeActivated(GameObject& object);
    void OnTreeDeactivated(GameObject& object);
    void DisableComponent(Component& c);
    void MarkTreeDestroyed(GameObject& object);
    void NotifyDestroyed(GameObject& object, std::vector<GameObject*>& doomed);
    void SweepComponents(const std::unordered_set<const Component*>& gone);
    void SweepObjects(const std::vector<GameObject*>& doomed);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void MoveToSceneOf(GameObject& object, int sceneId);

    EngineOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    double lastClock_ = 0;
    bool firstFrame_ = true;
    float fixedAccumulator_ = 0;

    std::unique_ptr<Input> input_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ReactiveTimers> timers_;
    std::unique_ptr<MainThreadQueue> mainThread_;

    struct Hook { HookId id; FramePhase phase; std::function<void()> fn; };
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;     // every live component, in creation order
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batched_;

    int activeScene_ = 0;
    int nextSceneId_ = 1;
    std::string activeSceneName_;
    bool quitRequested_ = false;
    std::string fatalError_;
    bool quitNotified_ = false;
    bool shuttingDown_ = false;

    mutable std::recursive_mutex staticsMutex_;  // a static may reach another while it is made
    std::map<std::type_index, std::shared_ptr<void>> statics_;
    std::vector<std::shared_ptr<void>> staticsOrder_;
};

}  // namespace vel
