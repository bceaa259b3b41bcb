#pragma once
// The engine's debug log: plain, warning and error lines from any thread, fanned out to sinks.
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace vel {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Receives every line; called under the log's lock, so a sink must not log.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

/// Keeps the last lines in memory, for the on-screen viewer and for tests.
class LogRing : public LogSink {
public:
    explicit LogRing(std::size_t capacity = 200) : capacity_(capacity) {}
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    void Clear();
    /// Lines (of any level, or of one level) that contain `needle`.
    std::size_t Count(std::string_view needle) const;
    std::size_t Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const { return Count(needle) > 0; }

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::deque<LogLine> lines_;
};

class Log {
public:
    static void Write(LogLevel level, std::string text);
    static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    /// Logs an exception as an error line, with where it was caught.
    static void Exception(const std::exception& e, std::string_view where);
    static void UnknownException(std::string_view where);

    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    /// Sinks are shared: the log keeps them alive until removed.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Lines to stderr at or above this level (default: Info; tests raise it to Warning).
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);
};

/// For its lifetime, takes the error lines this thread writes instead of writing them: how a
/// loader's complaint becomes part of its caller's one line. Diversions nest; the innermost takes.
class LogDiversion {
public:
    LogDiversion();
    ~LogDiversion();
    LogDiversion(const LogDiversion&) = delete;
    LogDiversion& operator=(const LogDiversion&) = delete;
    /// The lines taken, joined with "; ".
    std::string Text() const;
    /// Writes the lines taken after all (for an asset that loaded in spite of them) and forgets them.
    void Release();

private:
    friend class Log;
    LogDiversion* outer_;
    std::vector<std::string> lines_;
};

/// Adds a ring sink for its lifetime: the usual way for a test to read what was logged.
class ScopedLogCapture {
public:
    ScopedLogCapture() : ring_(std::make_shared<LogRing>(10000)) { Log::AddSink(ring_); }
    ~ScopedLogCapture() { Log::RemoveSink(ring_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    LogRing& ring() { return *ring_; }
    std::size_t Count(std::string_view needle) const { return ring_->Count(needle); }
    std::size_t Count(LogLevel level, std::string_view needle = {}) const { return ring_->Count(level, needle); }
    bool Contains(std::string_view needle) const { return ring_->Contains(needle); }
    std::vector<LogLine> Lines() const { return ring_->Lines(); }

private:
    std::shared_ptr<LogRing> ring_;
};

}  // namespace vel
