#pragma once
// On the success and failure marks: when the mark's "Appear" clip (or, under calmer motion, its
// "AppearCalm" clip) ends, the success mark reports the win to analytics, and either mark hides itself.
#include <cstdint>
#include <optional>

#include "frame/Result.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class ResultAppear : public vel::Component {
public:
    static constexpr const char* kAppearClip = "Appear";
    /// The same showing without the bounce, for calmer motion.
    static constexpr const char* kCalmAppearClip = "AppearCalm";

    Result result = Result::True;

    /// Plays the mark's appearance on its Animator: the calm clip under calmer motion.
    void PlayAppear();

    /// The level and retry count the next report names, fixed when the mark is shown so that a
    /// level loaded meanwhile is not reported as won.
    void SetReport(std::int32_t level, std::int32_t retry) { report_ = Report{level, retry}; }
    /// Called by the end of the mark's "Appear" clip.
    void CompleteAppear();

    void Fields(vel::FieldVisitor& f) override { f("result", result); }
    void Methods(vel::MethodVisitor& m) override;

private:
    struct Report {
        std::int32_t level;
        std::int32_t retry;
    };
    std::optional<Report> report_;
};
