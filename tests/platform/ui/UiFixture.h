/*
 * Gives widget tests a ready scene and a way to feed it input. Objects made by the helpers belong
 * to the engine and hang below the canvas unless a parent is given, so tests hold plain references
 * to them.
 */
#pragma once
// An engine with one canvas, and helpers that place widgets by their centre on the reference screen.
#include <memory>

#include "platform/core/Input.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace vel::test {

class UiTest : public EngineTest {
protected:
    UiTest() : canvas_(engine().CreateObject("Canvas")) { canvas_.AddComponent<Canvas>(); }

    GameObject& canvas() { return canvas_; }
    UiSystem& ui() { return UiSystem::Of(engine()); }

    GameObject& Box(const char* name, Transform* parent, Vector2 center, Vector2 size) {
        GameObject& o = engine().CreateObject(name, parent ? parent : &canvas_.transform());
        o.AddComponent<UiRect>().Place({0, 0}, center, size);
        return o;
    }
    Image& MakeImage(const char* name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        return Box(name, parent, center, size).AddComponent<Image>();
    }
    Button& MakeButton(const char* name, Vector2 center, Vector2 size, int* clicks, Transform* parent = nullptr) {
        GameObject& o = Box(name, parent, center, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The listener keeps the pointer, so the counter must outlive the button's clicks; null
        // leaves the button without a listener.
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    /// Plays the script to its end, then one more frame.
    void Play(ScriptedInput script) {
        auto shared = std::make_shared<ScriptedInput>(std::move(script));
        // Counted before playback starts, since the number of frames to run depends on the whole
        // script. The extra frame lets the effects of its last step show.
        int frames = static_cast<int>(shared->remaining()) + 1;
        engine().input().Play(shared);
        engine().RunFrames(frames);
    }

private:
    GameObject& canvas_;
};

}  // namespace vel::test
