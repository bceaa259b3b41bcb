#pragma once
// Render values as editor fields, so templates write them the way render data does:
//   shape:    {"shape": "roundedRect", "size": [2, 1], "radius": 0.2, "fill": "#fff",
//              "gradient": ["#fff", "#000"], "outline": {"color": "#000", "width": 0.05}}
//   gradient: [{"time": 0, "color": "#fff"}, {"time": 1, "color": "#fff0"}]
#include "platform/core/Fields.h"
#include "platform/render/ColorGradient.h"
#include <stdexcept>

#include "platform/render/ShapeDesc.h"

template <> struct vel::EnumNames<vel::ShapeKind> {
    static constexpr std::array<std::pair<std::string_view, vel::ShapeKind>, 5> values{{
        {"rect", vel::ShapeKind::Rect},
        {"roundedRect", vel::ShapeKind::RoundedRect},
        {"circle", vel::ShapeKind::Circle},
        {"ellipse", vel::ShapeKind::Ellipse},
        {"polygon", vel::ShapeKind::Polygon},
    }};
};

namespace vel {

template <> struct FieldAdapter<ShapeDesc> {
    static FieldRef Make(ShapeDesc& shape) {
        return field::Record{[&shape](FieldVisitor& v) {
            v("shape", shape.kind);
            v("size", shape.size);
            v("radius", shape.radius);
            v("points", shape.points);
            v("fill", shape.fill);
            v.Visit("gradient", Gradient(shape));
            v.Visit("outline", Outline(shape));
        }};
    }

private:
    // Two colours, top then bottom; an empty list means a plain fill.
    static FieldRef Gradient(ShapeDesc& shape) {
        return field::List{[&shape]() -> std::size_t { return shape.gradient ? 2 : 0; },
                           [&shape](std::size_t n) {
                               if (n == 0) shape.gradient.reset();
                               else if (n == 2) { if (!shape.gradient) shape.gradient.emplace(); }
                               else throw std::invalid_argument("gradient: expected [top colour, bottom colour]");
                           },
                           [&shape](FieldVisitor& v, std::size_t i) {
                               v("", i == 0 ? shape.gradient->top : shape.gradient->bottom);
                           }};
    }
    static FieldRef Outline(ShapeDesc& shape) {
        return field::Optional{[&shape] { return shape.outline.has_value(); },
                               [&shape](bool present) {
                                   if (present && !shape.outline) shape.outline.emplace();
                                   if (!present) shape.outline.reset();
                               },
                               [&shape](FieldVisitor& v, std::string_view name) {
                                   v.Visit(name, field::Record{[&shape](FieldVisitor& w) {
                                               w("color", shape.outline->color);
                                               w("width", shape.outline->width);
                                           }});
                               }};
    }
};

template <> struct FieldAdapter<GradientStop> {
    static FieldRef Make(GradientStop& stop) {
        return field::Record{[&stop](FieldVisitor& v) {
            v("time", stop.time);
            v("color", stop.color);
        }};
    }
};

template <> struct FieldAdapter<ColorGradient> {
    static FieldRef Make(ColorGradient& gradient) { return MakeFieldRef(gradient.stops); }
};

}  // namespace vel
