#pragma once
// The on-screen log: the last lines of a LogRing over everything else, coloured by level. It
// collects lines from the moment it wakes, shown or not; code shows and hides it (debug mode).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/ui/UiTextTexture.h"

namespace vel {

class RenderContext;

class LogViewer : public Component {
public:
    /// Screen overlay order: above the interface layer.
    static constexpr int kOverlayOrder = 1000;

    int maxLines = 20;
    int fontSize = 16;  ///< reference pixels
    bool visible = false;
    Color background{0, 0, 0, 0.65f};

    void Show() { visible = true; }
    void Hide() { visible = false; }
    void Toggle() { visible = !visible; }
    bool shown() const { return visible && isActiveAndEnabled(); }

    /// Reads another ring instead of its own (one made at start-up holds the earliest lines).
    void SetRing(std::shared_ptr<LogRing> ring);
    /// The lines it shows: the last `maxLines` of the ring, oldest first.
    std::vector<LogLine> VisibleLines() const;
    static Color LevelColor(LogLevel level);

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;
    void Methods(MethodVisitor& m) override;

private:
    void Draw(RenderContext& context);
    void DetachRing();

    std::shared_ptr<LogRing> ring_;
    bool ownRing_ = false;
    std::uint64_t overlay_ = 0;
    std::map<std::string, std::unique_ptr<UiTextTexture>> lineTextures_;  // by level and text
};

}  // namespace vel
