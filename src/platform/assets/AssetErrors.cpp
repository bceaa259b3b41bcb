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
    std::string firstBuildFailure;
};

AssetErrorState& State() { return Engine::Current().Static<AssetErrorState>(); }
}  // namespace

bool AssetErrors::Report(const std::string& line) {
    AssetErrorState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (!state.written.insert(line).second) return false;
    }
    Log::Error(line);
    return true;
}

void AssetErrors::BuildFailed(const std::string& line) {
    AssetErrorState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.buildFailures++ == 0) state.firstBuildFailure = line;
    }
    Report(line);
}

std::size_t AssetErrors::buildFailures() {
    AssetErrorState& state = State();
    std::lock_guard lock(state.mutex);
    return state.buildFailures;
}

std::string AssetErrors::firstBuildFailure() {
    AssetErrorState& state = State();
    std::lock_guard lock(state.mutex);
    return state.firstBuildFailure;
}

}  // namespace vel
