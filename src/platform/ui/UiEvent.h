#pragma once
// An interface event: listeners added at run time (`onClick.AddListener(fn)`) and calls bound in
// the template (`"onClick": {"calls": [{"target": "HUD", "method": "Hint"}]}`). Bound calls run
// first, then listeners, each guarded so that one that throws does not stop the others.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/assets/MethodBinding.h"

namespace vel {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    std::vector<MethodBinding> calls;

    ListenerId AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Run-time listeners only: the template's bound calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// `where` names the sender in log lines.
    void Invoke(std::string_view where, Args... args) {
        MethodArg arg = EventArg(args...);
        for (const MethodBinding& call : std::vector<MethodBinding>(calls)) call.Invoke(arg, where);
        // Copied: a listener may add or remove listeners.
        for (const Entry& e : std::vector<Entry>(listeners_))
            Engine::Guard(where, [&] { e.fn(args...); });
    }

    void Fields(FieldVisitor& f) { f("calls", calls); }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    // Bound calls without a fixed argument get the event's text (input fields); others get none.
    static MethodArg EventArg() { return {}; }
    template <class A> static MethodArg EventArg(const A& a) {
        if constexpr (std::is_convertible_v<const A&, std::string>) return std::string(a);
        else if constexpr (std::is_integral_v<A>) return static_cast<std::int64_t>(a);
        else return {};
    }

    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace vel
