/*
 * Keeps the one world of scene objects and runs it frame by frame. Tick sets the time and then
 * runs the phases in a fixed order. A new component passes from RegisterComponent through
 * WakeComponent into pendingStart_, and RunStarts makes it ready for RunUpdates. Destroy only
 * marks and queues; FlushDestruction runs the farewell callbacks and then frees. Life-cycle calls
 * and hooks may create, destroy or throw, so they run through Guarded or Guard, over copied lists,
 * swapped-out batches or indexes.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace vel {
namespace {
Engine* currentEngine = nullptr;  // the one world that the game's static calls reach

std::filesystem::path MakeTempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
    // mkdtemp makes the folder and replaces the X's in place, so from here on the string holds the
    // real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder in " + pattern);
    return pattern;
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (currentEngine) throw std::logic_error("only one Engine may exist at a time");
    currentEngine = this;
    if (options_.assetRoots.empty()) options_.assetRoots.push_back(std::filesystem::path(VELMORA_SOURCE_DIR) / "assets");
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDataDir();
        // Only a folder made here is deleted with the engine; one named in the options is left on
        // disk.
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    if (options_.manualClock) clock_ = std::make_unique<ManualClock>(options_.manualStep);
    else clock_ = std::make_unique<RealClock>();
    input_ = std::make_unique<Input>();
    routines_ = std::make_unique<RoutineRunner>(*this);
    scheduler_ = std::make_unique<Scheduler>(*this);
    timers_ = std::make_unique<ReactiveTimers>(*this);
    mainThread_ = std::make_unique<MainThreadQueue>();
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Objects first (their OnDestroy may still reach services), then the statics, newest first.
    for (GameObject* root : std::vector<GameObject*>(roots_)) Destroy(root);
    FlushDestruction();
    // From here on routines_ is null. Both Destroy overloads allow for that, since a static torn
    // down below may still call them.
    routines_.reset();
    hooks_.clear();
    // Newest first; the older statics stay reachable while a newer one is torn down.
    while (true) {
        std::shared_ptr<void> last;
        {
            std::lock_guard lock(staticsMutex_);
            if (staticsOrder_.empty()) break;
            last = std::move(staticsOrder_.back());
            staticsOrder_.pop_back();
            // Drops the map's reference as well, so the reset below gives up the engine's last
            // one. It happens outside the lock, and the loop looks again afterwards, so a static
            // made during a teardown is taken down too.
            std::erase_if(statics_, [&](const auto& entry) { return entry.second == last; });
        }
        last.reset();
    }
    objects_.clear();
    // Cleared only after the statics and objects are gone, so their destructors can still use
    // Engine::Current().
    currentEngine = nullptr;
    if (ownsDataDir_) {
        std::error_code ec;
        // The error_code form reports a failure instead of throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(dataDir_, ec);
    }
}

Engine& Engine::Current() {
    if (!currentEngine) throw std::logic_error("no Engine exists: create one before using the game's services");
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::AddAssetRoot(std::filesystem::path root, bool first) {
    auto& roots = options_.assetRoots;
    if (first) roots.insert(roots.begin(), std::move(root));
    else roots.push_back(std::move(root));
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick() {
    // Time moves first, so every later phase of the frame works with the same values.
    AdvanceTime();
    RunPhase(FramePhase::Input);          // the pointer as it is at the start of this frame
    RunPhase(FramePhase::MainThreadWork); // SDK outcomes, before any script looks at their flags
    RunFixedSteps();                      // physics, with contacts delivered after each step
    RunStarts();                          // new components start before their first Update
    RunUpdates();
    RunPhase(FramePhase::Routines);       // delayed calls and tasks
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Scheduler);      // named methods (timers' EndTimer/EndRepeatTimer)
    RunPhase(FramePhase::ReactiveTimers); // real-time intervals and one-shots
    RunPhase(FramePhase::Destruction);    // Destroy only marked; the sweep happens here
    RunPhase(FramePhase::SceneLoad);      // scene switches after the tick, before drawing
    RunPhase(FramePhase::Render);
}

void Engine::AdvanceTime() {
    double now = clock_->Now();
    double dt = firstFrame_ ? 0.0 : now - lastClock_;
    if (firstFrame_) {
        // A manual clock's first read is 0: the first frame lasts one step, like every other.
        if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) {
            dt = manual->step();
            // The second read keeps the next frame even. With a step of 1/60 the reads give 0 and
            // 1/60, lastClock_ becomes 1/60, and the next frame reads 2/60, again one step apart.
            now = clock_->Now();
        }
    }
    firstFrame_ = false;
    lastClock_ = now;
    // A clock that runs backwards gives 0, and a long stall gives at most maximumDeltaTime. The
    // totals below add the clamped value, so after a stall they lag behind the clock.
    dt = std::clamp(dt, 0.0, static_cast<double>(time_.maximumDeltaTime));
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.realtime += dt;
    time_.unscaledTime = static_cast<float>(time_.realtime);
    // At a time scale of 0 this is 0 and scaled time stands still, which also halts the fixed
    // steps; the unscaled values above go on.
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.scaledTime += dt * time_.timeScale;
    time_.time = static_cast<float>(time_.scaledTime);
}

void Engine::RunPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: input_->BeginFrame(); break;
        case FramePhase::MainThreadWork:
            for (auto& work : mainThread_->Take()) Guard("work posted to the main thread", work);
            break;
        case FramePhase::Routines: routines_->Step(); break;
        case FramePhase::Scheduler: scheduler_->Step(); break;
        case FramePhase::ReactiveTimers: timers_->Step(); break;
        case FramePhase::Destruction: FlushDestruction(); break;
        // FixedStep, Start, Update, Tweens, SceneLoad and Render have no work of their own in this
        // switch. RunStarts and RunUpdates do theirs before they call in; otherwise hooks supply
        // it.
        default: break;
    }
    // Hooks are copied: a hook may add or remove hooks.
    std::vector<std::function<void()>> fns;
    for (auto& h : hooks_)
        if (h.phase == phase) fns.push_back(h.fn);
    // Because of the copy, a hook removed by an earlier one still runs this time, and one added
    // now waits for the next run of the phase.
    for (auto& fn : fns) Guard("frame hook", fn);
}

void Engine::RunFixedSteps() {
    // Time short of a full step is carried over. With frames of 1/60 s and steps of 0.02 s, the
    // first frame only reaches 0.0167 and runs none; the second reaches 0.0333, runs one and keeps
    // 0.0133. Six frames make five steps. The small slack in the test below stops float rounding
    // from delaying a step that is due.
    fixedAccumulator_ += time_.deltaTime;
    // Caps a frame at 16 steps, which is 0.32 s of scaled time at a step of 0.02 s.
    int guard = 0;
    while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-6f && guard++ < 16) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedScaledTime += time_.fixedDeltaTime;
        time_.fixedTime = static_cast<float>(time_.fixedScaledTime);
        RunPhase(FramePhase::FixedStep);
    }
    if (guard >= 16) fixedAccumulator_ = 0;  // a huge frame is not worth replaying in full
}

void Engine::RunStarts() {
    // Components that start may make new ones: those start on this same pass, before any Update.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping leaves pendingStart_ empty for whatever the Start calls queue, so the loop
        // never walks a list that is growing.
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            // A component switched off and on before its Start is queued twice; started_ drops the
            // second entry.
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
            // Set before the call, so a Start that throws is not tried again, and enabling the
            // component from inside it does not queue it once more.
            c->started_ = true;
            Guarded(*c, "Start", [c] { c->Start(); });
        }
    }
    RunPhase(FramePhase::Start);
}

void Engine::RunUpdates() {
    // Components added during this pass wait for the next frame (and their Start).
    std::size_t count = components_.size();
    // An index survives the list growing during an Update. The second bound covers a callback that
    // flushes destruction and so shortens the list. Marked components that are still listed fail
    // isActiveAndEnabled().
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        Guarded(*c, "Update", [c] { c->Update(); });
    }
    RunPhase(FramePhase::Update);
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

void Engine::RunSeconds(double seconds) {
    // The slack keeps rounding in the summed steps from costing an extra frame when the total ends
    // a hair below the target.
    double end = time_.realtime + seconds - 1e-9;
    // Ends the loop even when time does not move, as with a manual step of 0.
    int guard = 0;
    while (time_.realtime < end && guard++ < 10000000) Tick();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Tick();
    }
    // The condition is tested before each frame and once more after the last, so with maxFrames 0
    // it is still tested once.
    return done();
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
    // The new clock counts from its own start. Without this, the next frame would take the
    // difference between readings of two unrelated clocks as its length.
    firstFrame_ = true;
}

void Engine::SetManualStep(double step) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->set_step(step);
}

Engine::HookId Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    HookId id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemovePhaseHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::Post(std::function<void()> work) { mainThread_->Post(std::move(work)); }

void Engine::Guard(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e, where);
    } catch (...) {
        Log::UnknownException(where);
    }
}

// The handlers describe the component after the call, so it must still exist when fn throws.
void Engine::Guarded(Component& c, const char* method, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("exception in {}.{} on {}: {}", c.TypeName(), method, c.Describe(), e.what());
    } catch (...) {
        Log::Errorf("unknown exception in {}.{} on {}", c.TypeName(), method, c.Describe());
    }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    // objects_ owns the object; roots_ and the children_ lists hold plain pointers, which must be
    // removed before the object is freed.
    objects_.push_back(std::move(owned));
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        // Only a root gets a scene id here. BeginNewScene looks at roots alone, so children share
        // the fate of their root.
        object.sceneId_ = activeScene_;
        AddRoot(object);
    }
    return object;
}

void Engine::AddRoot(GameObject& object) { roots_.push_back(&object); }

void Engine::RemoveRoot(GameObject& object) { std::erase(roots_, &object); }

// Needs owner_ to be set already. On an inactive object the component is only listed;
// OnTreeActivated wakes it later.
void Engine::RegisterComponent(Component& c) {
    components_.push_back(&c);
    if (batchDepth_ > 0) {
        batched_.emplace_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy()) WakeComponent(c);
}

// Can be called again at any time: awoken_ limits Awake to one call, and enableCalled_ keeps
// OnEnable from running twice without an OnDisable between.
void Engine::WakeComponent(Component& c) {
    if (c.IsDestroyed()) return;
    if (!c.awoken_) {
        // Set first, because an Awake that switches its own object off and on comes back into this
        // method.
        c.awoken_ = true;
        Guarded(c, "Awake", [&c] { c.Awake(); });
        // Awake may have destroyed the component or deactivated its object. In the second case
        // OnEnable follows when the object is activated again.
        if (c.IsDestroyed() || !c.owner_->activeInHierarchy()) return;
    }
    // Awake has run even if the component is disabled; OnEnable and Start wait for
    // set_enabled(true).
    if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
        if (!c.started_) pendingStart_.emplace_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    // Without a matching OnEnable there is nothing to undo, so destroying a component that is
    // already disabled does not repeat OnDisable.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    // Batches nest and only the outermost close wakes anything; a close without an open batch does
    // nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // All components of the batch exist by now, so the Awake of the first can already find the
    // last. They wake in the order they were added.
    std::vector<Ref<Component>> batch;
    batch.swap(batched_);
    for (auto& ref : batch)
        if (Component* c = ref.get(); c && c->owner_->activeInHierarchy()) WakeComponent(*c);
}

void Engine::OnTreeActivated(GameObject& object) {
    object.VisitTree(false, [this](GameObject& o) {
        // The count is taken up front because a component added by one of these callbacks is
        // handled by RegisterComponent.
        auto comps = o.components_.size();
        for (std::size_t i = 0; i < comps && i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            // Tested before every component, since the callback of the one before may have
            // switched the object off again.
            if (!o.activeInHierarchy()) return false;
            if (batchDepth_ > 0 && !c->awoken_) continue;  // wakes when the template is complete
            WakeComponent(*c);
        }
        return true;
    });
}

void Engine::OnTreeDeactivated(GameObject& object) {
    object.VisitTree(true, [this](GameObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            // Only routines are stopped here; this method does not touch calls made through
            // Invoke.
            routines_->StopAll(*c);  // routines end with the activity of their object
            DisableComponent(*c);
        }
        return true;
    });
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // The whole tree is marked at once, so IsDestroyed() is true for all of it right away, while
    // the memory stays until the flush. Only the top is queued, because NotifyDestroyed walks down
    // from it.
    MarkTreeDestroyed(*object);
    pendingDestroy_.push_back(object);
}

void Engine::MarkTreeDestroyed(GameObject& object) {
    object.MarkDestroyed();
    for (auto& c : object.components_) {
        c->MarkDestroyed();
        if (routines_) routines_->StopAll(*c);
    }
    for (Transform* child : object.transform_.children_) MarkTreeDestroyed(child->gameObject());
}

void Engine::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->MarkDestroyed();
    if (routines_) routines_->StopAll(*component);
    pendingComponentDestroy_.push_back(component);
}

void Engine::DestroyAfter(GameObject* object, float delay) {
    if (!object) return;
    Ref<GameObject> ref(object);
    // Counted in scaled time: the wait stands still while the time scale is 0.
    double due = time_.scaledTime + delay;
    auto hook = std::make_shared<HookId>(0);
    *hook = AddPhaseHook(FramePhase::Destruction, [this, ref, due, hook] {
        if (!ref) { RemovePhaseHook(*hook); return; }
        if (time_.scaledTime + 1e-6 >= due) {
            // Hooks of this phase run after the frame's own sweep, so the object is only marked
            // now and goes with the next flush.
            Destroy(ref.get());
            RemovePhaseHook(*hook);
        }
    });
}

void Engine::FlushDestruction() {
    // Callbacks below may destroy more: sweep until nothing is pending. Each pass removes what it
    // destroyed from the engine's lists in one go, so a frame that destroys n things costs O(n)
    // plus one walk of each list, not n walks.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        std::unordered_set<const Component*> goneComponents;
        for (Component* c : comps) {
            if (c->owner_->IsDestroyed()) continue;  // goes with its object
            DisableComponent(*c);
            // A component that never woke gets no OnDestroy, just as it got no Awake.
            if (c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
            goneComponents.insert(c);
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroy_);
        std::vector<GameObject*> doomed;
        for (GameObject* o : objects) NotifyDestroyed(*o, doomed);
        // The sweeps wait until the callbacks for both lists have run, so an OnDestroy can still
        // reach others that go in the same pass.
        SweepComponents(goneComponents);
        SweepObjects(doomed);
    }
}

void Engine::NotifyDestroyed(GameObject& object, std::vector<GameObject*>& doomed) {
    // Children first, then this object: each component gets OnDisable, then OnDestroy.
    for (Transform* child : std::vector<Transform*>(object.transform_.children_)) NotifyDestroyed(child->gameObject(), doomed);
    for (auto& c : object.components_) {
        DisableComponent(*c);
        if (c->awoken_) Guarded(*c, "OnDestroy", [&c] { c->OnDestroy(); });
    }
    // Each object of the tree is listed, not just its top, because objects_ owns every one
    // separately.
    doomed.push_back(&object);
}

void Engine::SweepComponents(const std::unordered_set<const Component*>& gone) {
    if (gone.empty()) return;
    std::erase_if(components_, [&](const Component* c) { return gone.count(c) > 0; });
    std::unordered_set<GameObject*> owners;
    // Owners are collected while the components still exist. The erase below frees them, and after
    // that the set serves only to compare addresses.
    for (const Component* c : gone) owners.insert(c->owner_);
    for (GameObject* owner : owners)
        std::erase_if(owner->components_, [&](const std::unique_ptr<Component>& p) { return gone.count(p.get()) > 0; });
}

void Engine::SweepObjects(const std::vector<GameObject*>& doomed) {
    if (doomed.empty()) return;
    // Scheduled calls of these components die with them: their handles no longer resolve.
    std::unordered_set<const GameObject*> gone(doomed.begin(), doomed.end());
    // Only parents that survive need their children_ cleaned. The set holds each once, so
    // destroying 100 children of one parent walks its list once, not 100 times.
    std::unordered_set<Transform*> parents;
    for (GameObject* o : doomed)
        if (Transform* parent = o->transform_.parent_; parent && !gone.count(&parent->gameObject())) parents.insert(parent);
    for (Transform* parent : parents)
        std::erase_if(parent->children_, [&](const Transform* t) { return gone.count(&t->gameObject()) > 0; });
    for (GameObject* o : doomed) {
        // Parent links are cut before anything is freed, so none is left pointing at a parent that
        // went earlier in the erase below.
        o->transform_.parent_ = nullptr;
        for (Transform* child : o->transform_.children_) child->parent_ = nullptr;
    }
    std::erase_if(roots_, [&](const GameObject* o) { return gone.count(o) > 0; });
    std::erase_if(components_, [&](const Component* c) { return gone.count(c->owner_) > 0; });
    // Must come last: the filters above still read the objects and the owner_ of components that
    // are freed with them.
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return gone.count(p.get()) > 0; });
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // The first part names a root and the rest is looked up below it: "Canvas/Menu/Play" looks
        // for "Menu/Play" under each active root called "Canvas".
        std::string_view first = nameOrPath.substr(0, slash);
        for (GameObject* root : roots_)
            if (!root->IsDestroyed() && root->activeInHierarchy() && root->name() == first)
                if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                    return &t->gameObject();
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        root->VisitTree(false, [&](GameObject& o) {
            if (o.name() == nameOrPath) found = &o;
            // Returning false ends the walk, so the first match in root order wins when names
            // repeat.
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

// ---------------------------------------------------------------- scenes

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root, so keeping one child keeps its whole tree.
    GameObject& root = object.transform().root().gameObject();
    root.sceneId_ = kPersistentScene;
}

int Engine::BeginNewScene(std::string name) {
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (root->sceneId_ != kPersistentScene) Destroy(root);
    // Flushed at once rather than at the end of the frame, so the old scene's callbacks have run
    // before the active id changes.
    FlushDestruction();
    activeScene_ = nextSceneId_++;
    activeSceneName_ = std::move(name);
    return activeScene_;
}

// ---------------------------------------------------------------- application

void Engine::NotifyPause(bool paused) {
    // Disabled and inactive components are told too, as long as they have woken. Those created by
    // a callback are not in the copy and miss this call.
    for (Component* c : std::vector<Component*>(components_))
        if (!c->IsDestroyed() && c->awoken_) Guarded(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Engine::NotifyFocus(bool focused) {
    for (Component* c : std::vector<Component*>(components_))
        if (!c->IsDestroyed() && c->awoken_) Guarded(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void Engine::Fail(std::string message) {
    Log::Error(message);
    // The first error is kept as the cause; later ones are only logged.
    if (fatalError_.empty()) fatalError_ = std::move(message);
    quitRequested_ = true;
}

void Engine::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the callbacks, so an OnApplicationQuit that ends up here again returns at once.
    quitNotified_ = true;
    for (Component* c : std::vector<Component*>(components_))
        if (!c->IsDestroyed() && c->awoken_) Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- Time

float Time::time() { return Engine::Current().time().time; }
float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
// The sum of clamped frame times, so it does not change within a frame.
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().time().realtime); }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// Negative values and NaN both become 0. The new scale counts from the next AdvanceTime; the
// current frame keeps its deltaTime.
void Time::set_timeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
int Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace vel
