#pragma once
// Work handed to the main thread from other threads; drained once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace vel {

class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    std::vector<std::function<void()>> Take() {
        std::lock_guard lock(mutex_);
        std::vector<std::function<void()>> out;
        out.swap(queue_);
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace vel
