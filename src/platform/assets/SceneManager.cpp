/*
 * Queues scene loads and carries them out one at a time at the engine's SceneLoad phase. Queue
 * checks the name and loads the template at once, so a missing scene fails in the caller, then
 * adds the load to per-engine state. Step counts down the first load's frames, then begins the new
 * scene, builds its objects, notifies the sceneLoaded handlers and finishes the operation, in that
 * order.
 */
#include "platform/assets/SceneManager.h"

#include <deque>

#include <fmt/format.h>

#include "platform/assets/AssetErrors.h"
#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {

namespace {

constexpr int kAsyncFrames = 2;  // SceneLoad phases spent "loading" before the switch

struct PendingLoad {
    std::string name;
    std::shared_ptr<Template> scene;
    std::shared_ptr<AsyncOperation> op;
    int framesLeft;
};

/// The scene loads of one engine.
struct SceneState {
    std::deque<PendingLoad> queue;
    // Stays 0 until the first load is queued; that one hook then serves all later loads.
    Engine::HookId hook = 0;
    SceneLoadedEvent loaded;
};

}  // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (done_) Engine::Guard(fmt::format("completion of the load of scene '{}'", sceneName_), [&] { fn(*this); });
    else completed_.push_back(std::move(fn));
}

void AsyncOperation::Finish() {
    progress_ = 1;
    // Set before the callbacks run, so an OnCompleted call made inside one runs at once instead of
    // joining a list that is not walked again.
    done_ = true;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks)
        Engine::Guard(fmt::format("completion of the load of scene '{}'", sceneName_), [&] { fn(*this); });
}

SceneLoadedEvent::Id SceneLoadedEvent::Add(Ref<Component> owner, std::function<void(const Scene&)> fn) {
    Id id = nextId_++;
    handlers_.push_back({id, std::move(owner), std::move(fn)});
    return id;
}

void SceneLoadedEvent::Remove(Id id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void SceneLoadedEvent::Notify(const Scene& scene) {
    std::erase_if(handlers_, [](const Handler& h) { return h.owner.IsDangling(); });
    auto handlers = handlers_;  // a handler may subscribe or unsubscribe
    for (auto& h : handlers) {
        if (h.owner.IsDangling()) continue;
        // Looks in the live list, not the copy: a handler removed earlier in this round is
        // skipped, and one added in this round waits for the next scene.
        bool still = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& x) { return x.id == h.id; });
        if (!still) continue;
        std::string where = h.owner ? fmt::format("sceneLoaded handler of {}", h.owner->Describe()) : "sceneLoaded handler";
        Engine::Guard(where, [&] { h.fn(scene); });
    }
}

void SceneManager::Step(Engine& engine) {
    auto& state = engine.Static<SceneState>();
    if (state.queue.empty()) return;
    PendingLoad& head = state.queue.front();
    if (head.framesLeft > 0) {
        --head.framesLeft;
        // With two frames this gives 0.3, then 0.6; the third phase switches and Finish sets 1.
        head.op->progress_ = 0.9f * static_cast<float>(kAsyncFrames - head.framesLeft) / (kAsyncFrames + 1);
        return;
    }
    PendingLoad load = std::move(head);
    // Removed before the switch, so loads that handlers queue meanwhile line up normally.
    state.queue.pop_front();
    engine.BeginNewScene(load.name);
    InstantiateSceneObjects(*load.scene);
    state.loaded.Notify(GetActiveScene());
    load.op->Finish();
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(std::string_view name, int frames) {
    Engine& engine = Engine::Current();
    std::string path = fmt::format("Scenes/{}", name);
    // Asset paths may contain slashes but scene names may not, so scenes lie directly in "Scenes".
    if (name.empty() || name.find('/') != std::string_view::npos || !Resources::IsValidPath(path)) {
        AssetErrors::Report(fmt::format("scene name '{}' refused", name));
        return nullptr;
    }
    std::string error;
    auto scene = Resources::Load<Template>(path, error);
    if (!scene) {
        AssetErrors::BuildFailed(error.empty() ? fmt::format("no scene '{}' ({}.json in the asset roots)", name, path)
                                               : fmt::format("scene '{}': {}", name, error));
        return nullptr;
    }
    auto& state = engine.Static<SceneState>();
    if (state.hook == 0) {
        Engine* e = &engine;
        state.hook = engine.AddPhaseHook(FramePhase::SceneLoad, [e] { Step(*e); });
    }
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    // Zero frames means a switch at the next SceneLoad phase, unless earlier loads are still
    // ahead.
    state.queue.push_back({std::string(name), std::move(scene), op, frames});
    return op;
}

bool SceneManager::LoadScene(std::string_view name) { return Queue(name, 0) != nullptr; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) { return Queue(name, kAsyncFrames); }

Scene SceneManager::GetActiveScene() {
    Engine& engine = Engine::Current();
    return {engine.activeSceneName(), engine.activeSceneId()};
}

SceneLoadedEvent& SceneManager::sceneLoaded() { return Engine::Current().Static<SceneState>().loaded; }

}  // namespace vel
