/*
 * Runs coroutines as tasks owned by components, resuming them from Step() once their wait is over.
 * A task has a root frame, and a leaf that points at the innermost routine now suspended; awaiting
 * a child moves the leaf down, and the child's end moves it back up. Start() runs the first part
 * at once, and later parts run from Step(). Stopping, finishing and losing the owner all end in
 * Release(), which destroys the root frame, while the task entry itself stays in the list until
 * Step() sweeps it.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {

// Only the end of a routine without a parent finishes the task. A child returns its parent's
// handle instead, so control passes straight to it without waiting for a frame.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->leaf = p.parent;
        return p.parent;  // the awaiting routine goes on at once
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

// Links the child to its parent and task, then returns its handle so that it starts at once. The
// leaf has to follow, or the next Resume() would wake the parent while the child is still waiting.
std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = handle_.promise();
    child.parent = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->leaf = handle_;
    return handle_;
}

void Routine::await_resume() {
    // An exception that ended the child surfaces in the parent at its co_await, where it can be
    // caught.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    Routine::promise_type& p = h.promise();
    p.wait = std::move(wait);
    if (p.task) p.task->leaf = h;
}
}  // namespace detail

namespace {
detail::WaitAwaiter MakeWait(RoutineWait::Kind kind, double seconds, std::function<bool()> condition = {}) {
    Engine& e = Engine::Current();
    RoutineWait w;
    w.kind = kind;
    // Remembering the current frame makes each kind of wait last until a later frame, even
    // WaitSeconds(0).
    w.frame = e.time().frameCount;
    if (kind == RoutineWait::Kind::ScaledSeconds) w.until = e.time().scaledTime + seconds;
    if (kind == RoutineWait::Kind::RealSeconds) w.until = e.time().realtime + seconds;
    w.condition = std::move(condition);
    return detail::WaitAwaiter{std::move(w)};
}
}  // namespace

detail::WaitAwaiter NextFrame() { return MakeWait(RoutineWait::Kind::NextFrame, 0); }
detail::WaitAwaiter WaitSeconds(float seconds) { return MakeWait(RoutineWait::Kind::ScaledSeconds, seconds); }
detail::WaitAwaiter WaitRealSeconds(float seconds) { return MakeWait(RoutineWait::Kind::RealSeconds, seconds); }
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return MakeWait(RoutineWait::Kind::Until, 0, std::move(condition));
}
detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    // Turned into an Until wait by negation, so Ready() needs no case of its own.
    auto fn = [c = std::move(condition)] { return !c(); };
    return MakeWait(RoutineWait::Kind::Until, 0, std::move(fn));
}

RoutineRunner::~RoutineRunner() {
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::Errorf("routine not started: {} is inactive or destroyed", owner.Describe());
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = Ref<Component>(&owner);
    task->ownerRaw = &owner;
    task->root = routine.release();
    task->leaf = task->root;
    // Set before the first resume: the awaiters reach the task through the promise to move the
    // leaf and mark the end.
    task->root.promise().task = task.get();
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    ++liveByOwner_[&owner];
    std::uint64_t id = t.id;
    Resume(t);  // the first part runs inside the call
    return RoutineHandle(id);
}

// The running flag covers the time the frame executes. A stop asked for from inside, such as a
// routine stopping its own owner's routines, is only noted then and carried out here after the
// frame has suspended.
void RoutineRunner::Resume(RoutineTask& task) {
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.finished) Finish(task);
    else if (task.stopRequested) Kill(task);
}

void RoutineRunner::Kill(RoutineTask& task) {
    if (task.running) {
        task.stopRequested = true;  // the frame is executing: destroy it once it suspends
        return;
    }
    Release(task);
}

void RoutineRunner::Release(RoutineTask& task) {
    if (task.root) {
        task.root.destroy();
        // The live count drops along with the frame; the owner's entry goes at zero, which lets
        // StopAll() return early for owners with no routines.
        auto it = liveByOwner_.find(task.ownerRaw);
        if (it != liveByOwner_.end() && --it->second == 0) liveByOwner_.erase(it);
    }
    task.root = {};
    task.finished = true;
}

void RoutineRunner::Finish(RoutineTask& task) {
    if (!task.root) return;
    // A routine that was asked to stop during its last run is released without its exception being
    // logged.
    if (task.stopRequested) {
        Kill(task);
        return;
    }
    if (auto error = task.root.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Errorf("exception in a routine of {}: {}", task.ownerRaw->Describe(), e.what());
        } catch (...) {
            Log::Errorf("unknown exception in a routine of {}", task.ownerRaw->Describe());
        }
    }
    Release(task);
}

void RoutineRunner::Stop(std::uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id && t->root) Kill(*t);
}

void RoutineRunner::StopAll(const Component& owner) {
    // Skips the scan of the task list for an owner that has no live routine.
    if (!liveByOwner_.count(&owner)) return;
    for (auto& t : tasks_)
        if (t->ownerRaw == &owner && t->root) Kill(*t);
}

bool RoutineRunner::Ready(const RoutineWait& w) const {
    const TimeState& time = engine_.time();
    // Checked before the kind, so a condition is not even called in the frame that began the wait.
    if (time.frameCount <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        // The small slack absorbs rounding in the summed frame times: with until = 2.5, a clock at
        // 2.4999995 counts as there instead of costing another frame.
        case RoutineWait::Kind::ScaledSeconds: return time.scaledTime + 1e-6 >= w.until;
        case RoutineWait::Kind::RealSeconds: return time.realtime + 1e-9 >= w.until;
        case RoutineWait::Kind::Until: return !w.condition || w.condition();
    }
    return true;
}

void RoutineRunner::Step() {
    // Routines started during this step wait for the next frame: only the ones present run.
    std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || !t.root) continue;
        // An inactive owner ends the routine for good; it is not paused. The Ref is tested first
        // because ownerRaw may be followed only while the owner is alive.
        if (!t.owner || !t.ownerRaw->gameObject().activeInHierarchy()) {
            Kill(t);
            continue;
        }
        bool ready = false;
        try {
            // The wait belongs to the leaf: when a parent awaits a child, it is the child's wait
            // that holds up the task.
            ready = Ready(t.leaf.promise().wait);
        } catch (const std::exception& e) {
            Log::Errorf("exception in a routine condition of {}: {}", t.ownerRaw->Describe(), e.what());
            // A condition that throws ends its routine, so the error is not logged again on the
            // next frame.
            Stop(t.id);
            continue;
        }
        if (ready) Resume(*tasks_[i]);
    }
    // Finished tasks are erased only after the loop, which keeps the indices steady while routines
    // start and stop one another.
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->finished; });
}

}  // namespace vel
