#pragma once
// One event of the ad-mediation SDK: handlers subscribe, the SDK raises it on its delivery thread.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace vel {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    using Id = std::uint64_t;

    /// Thread-safe. An empty handler is not kept and gets id 0.
    Id Subscribe(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        Id id = next_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    /// Thread-safe. Once it returns, the handler is not running on another thread and never runs
    /// again (a handler may unsubscribe itself).
    void Unsubscribe(Id id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    std::size_t HandlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    /// Runs every handler on the calling thread, in the order subscribed; a handler that throws is
    /// logged and the others still run.
    void Raise(const Args&... args) const {
        std::lock_guard lock(mutex_);
        auto handlers = handlers_;  // a handler may subscribe or unsubscribe
        for (auto& [id, handler] : handlers) {
            bool still = std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& e) { return e.first == id; });
            if (still) Engine::Guard("ad-mediation SDK event handler", [&] { handler(args...); });
        }
    }

private:
    // Recursive: a handler runs under the lock and may subscribe or unsubscribe on its own thread.
    mutable std::recursive_mutex mutex_;
    std::vector<std::pair<Id, Handler>> handlers_;
    Id next_ = 1;
};

}  // namespace vel
