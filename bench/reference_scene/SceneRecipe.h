#pragma once
// The reference scene as numbers that both of its programs draw from: the Velmora templates are
// written from them (make_templates) and the bare SDL2 program draws them directly, so the two
// draw the same content. Plain C++: the bare program may use no engine code.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

constexpr int kWidth = 720, kHeight = 1280;   // output pixels, the reference screen
constexpr double kPixelsPerUnit = 64;         // the camera shows 20 world units over 1280 pixels
constexpr int kFrameRate = 60;                // manual clock of both programs
constexpr int kFadeFrames = 150;              // frames from clear to black (then back again)
constexpr int kShapePrototypes = 60;          // shapes beyond this repeat a prototype elsewhere
constexpr int kLabelRows = 20;                // more labels than this go into columns
constexpr const char* kBackground = "#1d2b4f";

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class ShapeKind { RoundedRect, Circle, Polygon };

struct ShapeSpec {
    ShapeKind kind = ShapeKind::RoundedRect;
    double width = 1, height = 1;             // world units; the texture covers this box
    double radius = 0;                        // rounded rectangle corners, world units
    std::vector<std::array<double, 2>> points;  // polygon corners around the centre, y up
    Rgb top, bottom, outline;                 // vertical gradient, outline inside the edge
    double outlineWidth = 0;                  // world units
    double x = 0, y = 0;                      // centre in world units, origin mid-screen, y up
    double swing = 0;                         // world units moved along x, there and back
    int swingFrames = 1;                      // frames of one way
};

struct LabelSpec {
    std::string text;        // empty for the frame-number label (see FrameText)
    double x = 0, y = 0;     // centre in reference pixels, origin bottom left
    double width = 0, height = 0;
    int fontSize = 32;
    bool frameNumber = false;
};

struct Variant {
    const char* name;          // as printed
    const char* templateName;  // Prefabs/<templateName>
    int shapes;
    int labels;
};

inline constexpr std::array<Variant, 3> kVariants{{
    {"reference scene", "ReferenceScene", 60, 10},
    {"600 shapes", "ReferenceScene600Shapes", 600, 10},
    {"100 labels", "ReferenceScene100Labels", 60, 100},
}};

/// A fixed pseudo-random number in [0, 1) for (seed, i): the same in both programs.
inline double Noise(std::uint32_t seed, std::uint32_t i) {
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | i) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

inline Rgb PaletteColour(int index) {
    static constexpr std::array<Rgb, 8> palette{{{0xf2, 0x6b, 0x5b}, {0xff, 0xc8, 0x57}, {0x6b, 0xcb, 0x77},
                                                 {0x4d, 0x96, 0xff}, {0xb5, 0x6c, 0xf0}, {0xff, 0x8f, 0xc8},
                                                 {0x3d, 0xd6, 0xd0}, {0xf4, 0xf1, 0xde}}};
    return palette[static_cast<std::size_t>(index) % palette.size()];
}

inline Rgb Darker(Rgb c) {
    return {static_cast<std::uint8_t>(c.r * 0.55), static_cast<std::uint8_t>(c.g * 0.55), static_cast<std::uint8_t>(c.b * 0.55)};
}

/// Values are kept to 0.001 so that the templates hold exactly what the bare program draws.
inline double Round3(double v) { return std::round(v * 1000) / 1000; }

/// The i-th shape: a rounded rectangle, a circle or a polygon in turn, of one of 60 prototypes.
inline ShapeSpec Shape(int i) {
    const int proto = i % kShapePrototypes;
    const auto p = static_cast<std::uint32_t>(proto), n = static_cast<std::uint32_t>(i);
    ShapeSpec s;
    s.kind = static_cast<ShapeKind>(proto % 3);
    double size = Round3(1.1 + 1.1 * Noise(1, p));  // 70 to 140 pixels
    s.width = size;
    s.height = s.kind == ShapeKind::RoundedRect ? Round3(size * (0.6 + 0.4 * Noise(2, p))) : size;
    if (s.kind == ShapeKind::RoundedRect) s.radius = Round3(0.12 + 0.1 * Noise(3, p));
    if (s.kind == ShapeKind::Polygon) {
        int corners = 3 + proto % 4;  // triangles to hexagons
        for (int k = 0; k < corners; ++k) {
            double a = 3.14159265358979 * (0.5 + 2.0 * k / corners);
            s.points.push_back({Round3(size * 0.49 * std::cos(a)), Round3(size * 0.49 * std::sin(a))});
        }
    }
    s.top = PaletteColour(proto);
    s.bottom = PaletteColour(proto + 3);
    s.outline = Darker(s.bottom);
    s.outlineWidth = Round3(0.04 + 0.03 * Noise(4, p));
    s.x = Round3(-4.9 + 9.8 * Noise(5, n));
    s.y = Round3(-9.2 + 18.4 * Noise(6, n));
    s.swing = Round3(0.2 + 0.3 * Noise(7, n));
    s.swingFrames = 40 + static_cast<int>(80 * Noise(8, n));
    return s;
}

/// Label i of `count`: one column of rows, or columns of kLabelRows rows. Label 0 shows the frame.
inline LabelSpec Label(int i, int count) {
    const int columns = (count + kLabelRows - 1) / kLabelRows;
    const int rows = count < kLabelRows ? count : kLabelRows;
    LabelSpec l;
    l.width = 680.0 / columns;
    l.height = 1200.0 / rows;
    l.x = 20 + l.width * (i / rows + 0.5);
    l.y = 1240 - l.height * (i % rows + 0.5);
    l.fontSize = columns == 1 ? 34 : 20;
    l.frameNumber = i == 0;
    if (!l.frameNumber) l.text = columns == 1 ? "Reference label " + std::to_string(i) : "Label " + std::to_string(i);
    return l;
}

/// 0 → 1 → 0 over `period` frames, linearly: a yoyo tween's progress in frame `frame`.
inline double Triangle(int frame, int period) {
    double phase = std::fmod(static_cast<double>(frame), 2.0 * period) / period;
    return phase <= 1 ? phase : 2 - phase;
}

/// How far shape `s` has moved along x in frame `frame`.
inline double SwingOffset(const ShapeSpec& s, int frame) { return s.swing * Triangle(frame, s.swingFrames); }

/// Alpha of the full-screen black fade in frame `frame`.
inline double FadeAlpha(int frame) { return Triangle(frame, kFadeFrames); }

/// What the frame-number label shows in frame `frame` (1 is the first drawn).
inline std::string FrameText(int frame) { return "Frame " + std::to_string(frame); }

}  // namespace reference
