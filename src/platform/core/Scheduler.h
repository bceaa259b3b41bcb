#pragma once
// Named-method scheduler: run a component's method by name after a delay, once or repeatedly.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace vel {

class Component;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}

    /// Scaled seconds (real seconds with `realTime`); a repeating entry fires first after `delay`,
    /// then every `rate`.
    void Invoke(Component& target, std::string method, float delay, float rate = -1, bool realTime = false);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target, std::string_view method) const;
    void Step();
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Ref<Component> target;
        const Component* raw;
        std::string method;
        double due;
        float rate;  // < 0: once
        bool realTime = false;
        bool cancelled = false;
    };
    Engine& engine_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace vel
