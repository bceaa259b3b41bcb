#pragma once
// Gestures as a person makes them, written as scripted input for the engine's input queue: one
// step a frame, at the game's frame rate, so "a drag over half a second" takes half a second in
// the window and thirty frames headless. The autoplay bot and the play tests share them.
#include <memory>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace vel {
class Camera;
class Transform;
}  // namespace vel

class Gestures {
public:
    /// Frames of `seconds` at the game's frame rate (at least one).
    static int Frames(double seconds);
    /// Where `object` is on the reference screen (pixels, origin bottom left): an interface
    /// object's rectangle centre, else its world position through `camera`.
    static vel::Vector2 ScreenOf(vel::Transform& object, const vel::Camera& camera);

    static std::shared_ptr<vel::ScriptedInput> Tap(vel::Vector2 at);
    /// Press at `from`, move evenly to `to` over `seconds`, release there (unless `release` is false).
    static std::shared_ptr<vel::ScriptedInput> Drag(vel::Vector2 from, vel::Vector2 to, double seconds,
                                                    bool release = true);
    /// Press on the first point, follow the line through every point at an even speed over
    /// `seconds`, release on the last.
    static std::shared_ptr<vel::ScriptedInput> Polyline(const std::vector<vel::Vector2>& points, double seconds,
                                                        bool release = true);
    /// A zig-zag over `area` in `rows` strokes over `seconds`: the way a finger scratches a picture.
    static std::shared_ptr<vel::ScriptedInput> Rub(vel::Rect area, double seconds, int rows, bool release = true);
    /// The turning points of that zig-zag, starting top left.
    static std::vector<vel::Vector2> ZigZag(vel::Rect area, int rows);
};
