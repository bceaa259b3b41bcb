#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink(Ref<Sprite> s) { for (;;) { s->Toggle(); co_await WaitSeconds(0.5f); } }
//   StartCoroutine(Blink(sprite));
//
// A routine runs its first part inside StartCoroutine, up to its first wait. Waits on a later
// frame only: even a wait of 0 seconds resumes on the next frame. `co_await OtherRoutine()` runs a
// nested routine to its end. Note (g++ 12): name a capturing lambda before using it inside a
// co_await expression.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace vel {

class Component;
class Engine;
struct RoutineTask;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until } kind = Kind::NextFrame;
    double until = 0;  // target time for the timed waits
    int frame = 0;     // frame on which the wait began: nothing resumes on the same frame
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Identifies a started routine, for StopCoroutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    std::uint64_t id_ = 0;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the next frame.
detail::WaitAwaiter NextFrame();
/// Resumes once `seconds` of scaled time have passed (never while the time scale is 0).
detail::WaitAwaiter WaitSeconds(float seconds);
/// Resumes once `seconds` of real time have passed.
detail::WaitAwaiter WaitRealSeconds(float seconds);
/// Resumes on the first later frame on which `condition` is true.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

struct RoutineTask {
    std::uint64_t id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one waiting
    bool finished = false;
    bool running = false;        // being resumed right now: a stop must wait until it suspends
    bool stopRequested = false;
};

/// Owns every running routine of an engine and resumes them in the Routines phase.
class RoutineRunner {
public:
    explicit RoutineRunner(Engine& engine) : engine_(engine) {}
    ~RoutineRunner();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    void Step();
    std::size_t count() const { return tasks_.size(); }

private:
    bool Ready(const RoutineWait& wait) const;
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Kill(RoutineTask& task);
    void Release(RoutineTask& task);

    Engine& engine_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    // Live routines per owner, so that destroying an owner without any costs no walk of tasks_.
    std::unordered_map<const Component*, std::size_t> liveByOwner_;
    std::uint64_t nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace vel
