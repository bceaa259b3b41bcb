#pragma once
// The velmora window's events: pointer (mouse and first finger), keys and typed text go into the
// engine's input queue in reference pixels (origin bottom left); minimising or losing focus
// pauses, and closing quits, each reaching components through the engine's notifications.
#include <cstdint>
#include <optional>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/render/RenderView.h"

namespace vel {

class Engine;
class SdlWindowDevice;
struct WindowDesc;

/// A rectangle of screen coordinates.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

/// The largest 9:16 rectangle inside `usable`, centred in it.
ScreenRect FitPortrait(ScreenRect usable);

/// A point in the device's output pixels (origin top left) as a point of the 720x1280 reference
/// screen (origin bottom left); points in the letter-box bars fall outside 0..720 x 0..1280.
Vector2 OutputToScreen(const RenderView& view, Vector2 output);
/// An SDL keycode as a KeyCode; None for keys the game does not use.
KeyCode KeyFromSdl(std::int32_t sdlKeycode);

class Window {
public:
    /// The window for the display it opens on: the largest 9:16 size that fits the display's
    /// usable area (without panels and docks), centred in it.
    static WindowDesc DescForDisplay();

    /// Takes events from `device`'s window for `engine`; both outlive the Window. Shrinks the
    /// window if its frame would push it off the usable area.
    Window(Engine& engine, SdlWindowDevice& device);

    /// Handles every waiting event. Waits up to `waitMs` for the first one (0: no wait).
    void PumpEvents(int waitMs = 0);
    /// Minimised or without focus: the frame loop stops ticking until this ends.
    bool paused() const { return minimized_ || !focused_; }
    bool closed() const { return closed_; }

private:
    void HandleWindowEvent(std::uint8_t event);
    /// F11 and Ctrl+Q belong to the window; true when the key was one of them.
    bool HandleWindowKey(std::int32_t key, std::uint16_t modifiers);
    void FitFrameToDisplay();
    void UpdatePause();
    void QueuePointer(InputEvent::Type type, Vector2 output);

    Engine& engine_;
    SdlWindowDevice& device_;
    bool minimized_ = false;
    bool focused_ = true;  // a window without a window manager never hears that it has focus
    bool notifiedPause_ = false;
    bool closed_ = false;
    bool pointerDown_ = false;
    std::optional<std::int64_t> finger_;  // the finger that drives the pointer
};

}  // namespace vel
