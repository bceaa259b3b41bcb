/*
 * Writes each distinct asset error line once per engine and counts failed builds, with both
 * records kept in per-engine state behind a mutex. BuildFailed counts first and then goes through
 * Report. Without a current engine nothing is remembered: lines are logged every time and both
 * totals read 0.
 */
#include "platform/assets/AssetErrors.h"

#include <mutex>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {
namespace {
struct AssetErrorState {
    std::mutex mutex;  // loaders may run on a worker thread
    std::set<std::string> written;
    std::size_t buildFailures = 0;
};

AssetErrorState& State() { return Engine::Current().Static<AssetErrorState>(); }
}  // namespace

bool AssetErrors::Report(const std::string& line) {
    if (!Engine::HasCurrent()) {  // a loader used on its own, as tools and tests do
        Log::Error(line);
        return true;
    }
    AssetErrorState& state = State();
    {
        std::lock_guard lock(state.mutex);
        // Test and insertion share one lock, so two threads with the same line cannot both write
        // it.
        if (!state.written.insert(line).second) return false;
    }
    Log::Error(line);
    return true;
}

void AssetErrors::BuildFailed(const std::string& line) {
    if (!Engine::HasCurrent()) {
        Report(line);
        return;
    }
    AssetErrorState& state = State();
    {
        std::lock_guard lock(state.mutex);
        // Counts repeats too: the same line twice gives two build failures but one reported line.
        ++state.buildFailures;
    }
    // The lock must be released by now, because Report locks the same non-recursive mutex.
    Report(line);
}

std::size_t AssetErrors::buildFailures() {
    if (!Engine::HasCurrent()) return 0;
    AssetErrorState& state = State();
    std::lock_guard lock(state.mutex);
    return state.buildFailures;
}

std::size_t AssetErrors::reported() {
    if (!Engine::HasCurrent()) return 0;
    AssetErrorState& state = State();
    std::lock_guard lock(state.mutex);
    return state.written.size();
}

}  // namespace vel
