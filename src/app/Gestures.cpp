/*
 * Turns points and durations into per-frame input scripts. Rub takes its corners from ZigZag and
 * hands them to Polyline, as Drag does with its two ends; Polyline gets its number of moves from
 * Frames. Each call builds a new script, so nothing is shared between gestures.
 */
#include "app/Gestures.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Transform.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiRect.h"

namespace {

constexpr int kDefaultFrameRate = 60;  // the rate the game asks for; used before it has asked

float Distance(vel::Vector2 a, vel::Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

int Gestures::Frames(double seconds) {
    int rate = vel::Application::targetFrameRate();
    if (rate <= 0) rate = kDefaultFrameRate;
    // Rounds to the nearest frame: 0.5 s at 60 gives 30. The floor of one keeps Polyline's
    // division by the step count valid for a zero duration.
    return std::max(1, static_cast<int>(std::lround(seconds * rate)));
}

vel::Vector2 Gestures::ScreenOf(vel::Transform& object, const vel::Camera& camera) {
    vel::UiLayout layout = vel::ComputeLayout(object.gameObject());
    if (layout.inUi) {
        vel::Rect r = layout.ScreenBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    vel::Vector3 s = camera.WorldToScreenPoint(object.position());
    return {s.x, s.y};
}

std::shared_ptr<vel::ScriptedInput> Gestures::Tap(vel::Vector2 at) {
    auto script = std::make_shared<vel::ScriptedInput>();
    script->Tap(at);
    return script;
}

std::shared_ptr<vel::ScriptedInput> Gestures::Drag(vel::Vector2 from, vel::Vector2 to, double seconds, bool release) {
    return Polyline({from, to}, seconds, release);
}

std::shared_ptr<vel::ScriptedInput> Gestures::Polyline(const std::vector<vel::Vector2>& points, double seconds,
                                                       bool release) {
    auto script = std::make_shared<vel::ScriptedInput>();
    // An empty list gives a script with no input; front() and back() below need at least one
    // point.
    if (points.empty()) return script;
    script->Press(points.front());
    std::vector<float> at{0};  // distance along the line to each point
    for (std::size_t i = 1; i < points.size(); ++i) at.push_back(at.back() + Distance(points[i - 1], points[i]));
    const int steps = Frames(seconds);
    std::size_t segment = 1;
    for (int s = 1; s <= steps && points.size() > 1; ++s) {
        // Spacing by distance, not by point, keeps the speed even. With points at 0, 100 and 300
        // and 30 steps, step 15 has d = 150: segment 2, a quarter of the way along.
        float d = at.back() * static_cast<float>(s) / static_cast<float>(steps);
        while (segment + 1 < points.size() && at[segment] < d) ++segment;
        float length = at[segment] - at[segment - 1];
        // Repeated points make a zero-length segment; going straight to its end avoids dividing by
        // zero.
        float t = length > 0 ? (d - at[segment - 1]) / length : 1;
        vel::Vector2 a = points[segment - 1], b = points[segment];
        script->Move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    if (release) script->Release(points.back());
    return script;
}

std::vector<vel::Vector2> Gestures::ZigZag(vel::Rect area, int rows) {
    std::vector<vel::Vector2> points;
    rows = std::max(1, rows);
    for (int i = 0; i < rows; ++i) {
        // Strokes run through the middle of each row, from the top down as y grows upwards: height
        // 80 from y 0 in 4 rows gives 70, 50, 30, 10.
        float y = area.y + area.height - area.height * (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
        vel::Vector2 left{area.x, y}, right{area.x + area.width, y};
        // Odd rows run right to left, so the link between strokes is a short vertical move at the
        // edge.
        points.push_back(i % 2 ? right : left);
        points.push_back(i % 2 ? left : right);
    }
    return points;
}

std::shared_ptr<vel::ScriptedInput> Gestures::Rub(vel::Rect area, double seconds, int rows, bool release) {
    return Polyline(ZigZag(area, rows), seconds, release);
}
