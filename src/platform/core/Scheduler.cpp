/*
 * Queues component methods by name and calls them once their due time has come. Invoke stores an
 * entry with an absolute due time on the scaled or real clock, and Step runs what is due. Cancel
 * only flags entries, so indexes hold while Step is calling out, and Step's last line erases
 * flagged entries and those whose target is gone.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Methods.h"

namespace vel {

void Scheduler::Invoke(Component& target, std::string method, float delay, float rate, bool realTime) {
    if (target.IsDestroyed()) return;
    double now = realTime ? engine_.time().realtime : engine_.time().scaledTime;
    double due = now + std::max(0.0f, delay);
    entries_.push_back({nextId_++, Ref<Component>(&target), &target, std::move(method), due, rate, realTime});
}

void Scheduler::Cancel(const Component& target) {
    for (auto& e : entries_)
        if (e.raw == &target) e.cancelled = true;
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
    for (auto& e : entries_)
        if (e.raw == &target && e.method == method) e.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.raw == &target && e.method == method && e.target;
    });
}

void Scheduler::Step() {
    double scaledNow = engine_.time().scaledTime + 1e-6;
    double realNow = engine_.time().realtime + 1e-6;
    // Entries added by a call wait for the next pass; a repeating entry catches up on missed periods.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        int guard = 0;
        // Indexes afresh on each turn because a call may reallocate the vector. With rate 0.5, due
        // 1.0 and now 2.1 it fires for 1.0, 1.5 and 2.0, leaving due at 2.5; the guard caps one
        // entry at 1000 calls a pass.
        while (i < entries_.size() && !entries_[i].cancelled && entries_[i].target &&
               entries_[i].due <= (entries_[i].realTime ? realNow : scaledNow) && guard++ < 1000) {
            Entry& e = entries_[i];
            bool repeating = e.rate > 0;
            // Updated before the call, since the reference may dangle afterwards.
            if (repeating) e.due += e.rate;
            else e.cancelled = true;
            Component* c = e.target.get();
            std::string method = e.method;  // the call may add entries and move this one
            engine_.Guarded(*c, method.c_str(), [c, &method] { CallComponentMethod(*c, method, {}); });
            if (!repeating) break;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
}

}  // namespace vel
