#pragma once
// A fresh engine per test: manual clock at 60 frames a second, a temporary data folder, and the
// log captured so that a test can read what was said.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel::test {

/// Where a test writes a picture for people to look at: beside the test executable, in the build
/// folder, whatever the working directory.
inline std::filesystem::path OutputPath(const std::string& fileName) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / fileName;
}

/// Runs frames until `done`, pausing a millisecond between frames, for at most `seconds` of wall
/// time: the way to wait for work that another thread does in real time while the engine's clock
/// is manual. True when `done` became true.
inline bool RunUntilReal(Engine& engine, const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine_(std::make_unique<Engine>(Options())) {}
    ~EngineTest() override {
        engine_.reset();
        std::error_code ec;
        for (const auto& folder : restartFolders_) std::filesystem::remove_all(folder, ec);
    }
    virtual EngineOptions Options() { return {}; }

    /// Quits the game and starts it again, the way a player closes it and opens it later: the new
    /// engine runs on a copy of the data folder as it is on disk now, with the same asset roots.
    /// Settings and every other static start afresh.
    void Restart() {
        std::filesystem::path folder = engine_->dataDir();
        folder += "-restart" + std::to_string(restartFolders_.size() + 1);
        std::filesystem::copy(engine_->dataDir(), folder, std::filesystem::copy_options::recursive);
        restartFolders_.push_back(folder);
        EngineOptions options = engine_->options();
        options.dataDir = folder;
        engine_.reset();
        engine_ = std::make_unique<Engine>(std::move(options));
    }

    Engine& engine() { return *engine_; }
    /// Log lines of this test (any level) that contain `needle`.
    std::size_t Logged(std::string_view needle) const { return log_.Count(needle); }
    std::size_t Errors(std::string_view needle = {}) const { return log_.Count(LogLevel::Error, needle); }
    ScopedLogCapture& log() { return log_; }

private:
    ScopedLogCapture log_;  // declared first: it outlives the engine and sees its last lines
    std::unique_ptr<Engine> engine_;
    std::vector<std::filesystem::path> restartFolders_;
};

}  // namespace vel::test
