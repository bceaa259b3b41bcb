/*
 * Sends each log line to stderr and to the registered sinks under one process-wide mutex. A ring
 * sink keeps the latest lines for searching. A diversion holds back the errors of its own thread
 * until they are read as text or released; diversions nest through a thread-local pointer to the
 * innermost one.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace vel {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
};

// Built on first use, so logging also works during static initialisation.
LogState& State() {
    static LogState state;  // the log outlives every engine: lines may come from any thread
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

// Drops the oldest lines beyond the capacity: with room for 2, writing a, b, c leaves b, c. The
// ring has its own mutex because readers do not hold the log's.
void LogRing::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<LogLine> LogRing::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

void LogRing::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// Counts matching lines, not occurrences; an empty needle matches every line.
std::size_t LogRing::Count(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(needle) != std::string::npos;
    }));
}

std::size_t LogRing::Count(LogLevel level, std::string_view needle) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(needle) != std::string::npos;
    }));
}

static thread_local LogDiversion* tDiversion = nullptr;

// Each diversion remembers the one it replaces, so they must end in reverse order on the thread
// that made them.
LogDiversion::LogDiversion() : outer_(tDiversion) { tDiversion = this; }
LogDiversion::~LogDiversion() { tDiversion = outer_; }

std::string LogDiversion::Text() const {
    std::string out;
    for (const std::string& line : lines_) out += (out.empty() ? "" : "; ") + line;
    return out;
}

void LogDiversion::Release() {
    std::vector<std::string> lines = std::move(lines_);
    lines_.clear();
    LogDiversion* self = tDiversion;
    // With this diversion still current, Log::Error would put the lines straight back into it.
    // Stepping out to the outer one passes them there, or to the sinks if there is none.
    tDiversion = outer_;
    for (std::string& line : lines) Log::Error(std::move(line));
    tDiversion = self;
}

void Log::Write(LogLevel level, std::string text) {
    // Only errors are diverted; lower levels go out at once, and so may appear before errors that
    // are released later.
    if (level == LogLevel::Error && tDiversion) {
        tDiversion->lines_.push_back(std::move(text));
        return;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    LogLine line{level, std::move(text)};
    if (s.stderrEnabled && level >= s.stderrLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    // Sinks get every level, whatever the stderr settings. They run with the mutex held, so a sink
    // must not log or change the sink list from its Write.
    for (auto& sink : s.sinks) sink->Write(line);
}

void Log::Exception(const std::exception& e, std::string_view where) {
    Error(fmt::format("exception in {}: {}", where, e.what()));
}

void Log::UnknownException(std::string_view where) { Error(fmt::format("unknown exception in {}", where)); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Removes every entry for this sink, even if it was added twice. Taking the lock means no
    // Log::Write is still using it on return.
    std::erase(s.sinks, sink);
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

}  // namespace vel
