#include "platform/scene/PointerEraser.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/ui/UiSystem.h"

VEL_REGISTER_COMPONENT(vel::PointerEraser);

namespace vel {

StampShape PointerEraser::Brush(int pixels) {
    StampShape shape{pixels, pixels, std::vector<std::uint8_t>(static_cast<std::size_t>(pixels) * pixels)};
    float r = pixels * 0.5f;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            shape.alpha[static_cast<std::size_t>(y) * pixels + x] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    return shape;
}

void PointerEraser::Start() {
    if (!(brushSize > 0)) Log::Errorf("{}: field 'brushSize': {} must be above 0; nothing is rubbed", Describe(), brushSize);
    if (!(hardness >= 0 && hardness <= 1))
        Log::Errorf("{}: field 'hardness': {} is outside 0 .. 1; it is taken as {}", Describe(), hardness,
                    std::clamp(hardness, 0.0f, 1.0f));
}

void PointerEraser::Update() {
    Input& input = engine().input();
    if (!input.GetMouseButton() || UiSystem::Of(engine()).PressBeganOnUi()) {
        last_.reset();
        return;
    }
    Vector3 screen = input.mousePosition();
    Vector3 world3 = Camera::main().ScreenToWorldPoint(screen);
    Vector2 world{world3.x, world3.y};
    if (!last_) RubAt(world);
    else if (*last_ != world) RubAlong(*last_, world);  // a finger held still rubs nothing more
    last_ = world;
}

void PointerEraser::RubAlong(Vector2 from, Vector2 to) {
    Vector2 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    float spacing = std::max(brushSize * 0.25f, 1e-3f);
    int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    // `from` was stamped on the last frame.
    for (int i = 1; i <= steps; ++i) RubAt(from + d * (static_cast<float>(i) / steps));
}

void PointerEraser::RubAt(Vector2 world) {
    if (!(brushSize > 0)) return;
    float h = std::isnan(hardness) ? 0.0f : std::clamp(hardness, 0.0f, 1.0f);
    DestructibleSprite::StampAll(engine(), brush_, world, {brushSize, brushSize}, 0, h);
}

void PointerEraser::Fields(FieldVisitor& f) { f("brushSize", brushSize)("hardness", hardness); }

}  // namespace vel
