#pragma once
// Asset errors of the current engine. A broken asset is met again and again (every lookup, every
// instance, every frame); its error line is written once. Templates and scenes that did not build
// are counted, so that a run that shows one can end with a failure status.
#include <cstddef>
#include <string>

namespace vel {

class AssetErrors {
public:
    /// Writes `line` as an error line unless this engine has written the same line before.
    /// True when it was written.
    static bool Report(const std::string& line);
    /// A template or scene that did not build: reported as above, and counted.
    static void BuildFailed(const std::string& line);
    static std::size_t buildFailures();
    /// Distinct error lines written so far, build failures included.
    static std::size_t reported();
};

}  // namespace vel
