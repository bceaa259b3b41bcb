#pragma once
// A fresh engine drawing into a 720x1280 software surface, with the default camera (64 pixels a
// world unit, the origin at the screen's centre) and helpers to read what a world point shows.
#include <memory>

#include <gtest/gtest.h>

#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace vel::test {

class SceneTest : public EngineTest {
protected:
    SceneTest() { RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>()); }

    PixelBuffer Frame() {
        RenderSystem& system = RenderSystem::Of(engine());
        system.RenderFrame();
        return *system.device()->ReadPixels();
    }
    static Rgba8 At(const PixelBuffer& frame, Vector2 world) {
        return frame.at(static_cast<int>(360 + world.x * 64), static_cast<int>(640 - world.y * 64));
    }
    Rgba8 Background() const { return Rgba8::From(Camera::main().backgroundColor); }

    SpriteRenderer& Square(const char* name, Color fill, Vector3 position, float side = 2, Transform* parent = nullptr) {
        GameObject& o = engine().CreateObject(name, parent);
        o.transform().set_position(position);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite.shape.size = {side, side};
        s.sprite.shape.fill = fill;
        return s;
    }
};

inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline const Rgba8 kRed{255, 0, 0, 255};
inline const Rgba8 kBlue{0, 0, 255, 255};

}  // namespace vel::test
