#pragma once
// A fresh engine per test: manual clock at 60 frames a second, a temporary data folder, and the
// log captured so that a test can read what was said.
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine_(std::make_unique<Engine>(Options())) {}
    virtual EngineOptions Options() { return {}; }

    Engine& engine() { return *engine_; }
    /// Log lines of this test (any level) that contain `needle`.
    std::size_t Logged(std::string_view needle) const { return log_.Count(needle); }
    std::size_t Errors(std::string_view needle = {}) const { return log_.Count(LogLevel::Error, needle); }
    ScopedLogCapture& log() { return log_; }

private:
    ScopedLogCapture log_;  // declared first: it outlives the engine and sees its last lines
    std::unique_ptr<Engine> engine_;
};

}  // namespace vel::test
