/*
 * Reads fields from JSON, writes them back, and copies them between two objects. A caller's
 * function hands its members to a FieldVisitor as pairs of a name and a FieldRef, a variant over
 * the field kinds, and ReadField, WriteField and CopyField dispatch on that variant. Records
 * recurse through ReadFields, WriteFields or CopyFields; list elements and optional values are
 * first turned into a FieldRef by Capture. Read errors travel as FieldError with the path of the
 * bad value, and in lenient mode Lenient stops them at the nearest member or list element.
 */
#include "platform/assets/FieldJson.h"
#include "platform/assets/JsonLimits.h"

#include "platform/render/ColorJson.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "platform/assets/Resources.h"

namespace vel {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Merges a set of lambdas into one callable, so that std::visit picks the lambda for the variant's
// current kind. A kind that no lambda accepts fails to compile, so a new one needs a branch in the
// reader, the writer and the copier.
template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;

// Being noreturn lets functions with a result, such as WholeNumber, end in a failure without a
// return statement.
[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw FieldError(path, what); }

[[noreturn]] void WrongKind(const std::string& path, std::string_view expected, const json& value) {
    Fail(path, fmt::format("expected {}, found {} {}", expected, value.type_name(), vel::JsonQuote(value)));
}

/// Runs one member's read; in lenient mode a failure becomes a warning and the member stays as it was.
void Lenient(const FieldReadOptions& options, const std::function<void()>& read) {
    // In strict mode the exception passes through, so the first bad value ends the whole read.
    if (options.strict) {
        read();
        return;
    }
    try {
        read();
    } catch (const FieldError& e) {
        // Nested reads have their own Lenient call and the innermost one catches: a bad a.b leaves
        // b alone, while the other members of a are still read.
        if (options.warnings) options.warnings->push_back(fmt::format("member '{}': {} (kept its value)", e.field(), e.what()));
    }
}

// Turns a callback that visits one element or value into a FieldRef that can be passed on. The
// name is dropped, and at(0) throws std::out_of_range if the callback visited nothing.
FieldRef Capture(const std::function<void(FieldCollector&)>& visit) {
    FieldCollector collector;
    visit(collector);
    return std::move(collector.fields.at(0).second);
}

double Number(const json& value, const std::string& path) {
    if (!value.is_number()) WrongKind(path, "a number", value);
    return value.get<double>();
}

float FloatNumber(const json& value, const std::string& path) {
    double d = Number(value, path);
    // Checked before narrowing, since converting a double outside float's range is undefined: 1e39
    // is refused, as FLT_MAX is about 3.4e38.
    if (std::fabs(d) > FLT_MAX) Fail(path, fmt::format("{} is out of range for a float", d));
    return static_cast<float>(d);
}

std::int64_t WholeNumber(const json& value, const std::string& path) {
    // Must come before the is_number_integer test, which also accepts unsigned values; one above
    // the signed maximum would then turn negative instead of being refused.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(path, fmt::format("{} is out of range", u));
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Accepts 3.0 as 3 and refuses 3.5. The bound lies just under 2^63, about 9.223e18, so the
        // cast cannot overflow.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
    }
    WrongKind(path, "a whole number", value);
}

/// Floats written as their shortest decimal form, so 0.1f reads back as 0.1f and looks like 0.1.
ordered_json FloatJson(double v, bool isDouble) {
    // JSON has no NaN or infinity, so both are written as null; finite doubles pass unchanged.
    if (isDouble || !std::isfinite(v)) return std::isfinite(v) ? ordered_json(v) : ordered_json(nullptr);
    // Widened directly, 0.1f would be written as 0.10000000149011612. Formatted as a float it
    // gives the text 0.1, which is parsed to the double 0.1.
    std::string text = fmt::format("{}", static_cast<float>(v));
    return ordered_json(std::strtod(text.c_str(), nullptr));
}

// Reads a vector or colour from an array or from an object keyed by single letters. The result
// holds minCount to maxCount numbers, and callers must supply a default for a missing last one.
// names needs at least maxCount letters.
std::vector<float> Components(const json& value, std::size_t minCount, std::size_t maxCount, const char* names,
                              std::string_view expected, const std::string& path) {
    std::vector<float> out;
    if (value.is_array()) {
        if (value.size() < minCount || value.size() > maxCount) WrongKind(path, expected, value);
        for (std::size_t i = 0; i < value.size(); ++i) out.push_back(FloatNumber(value[i], fmt::format("{}[{}]", path, i)));
        return out;
    }
    if (value.is_object()) {
        // Letters are taken in the order of names, whatever the object's order. For xyz with a
        // minimum of 2, an object with x and y gives two values, while one with x and z fails at
        // y.
        for (std::size_t i = 0; i < maxCount; ++i) {
            std::string key(1, names[i]);
            if (value.contains(key)) out.push_back(FloatNumber(value[key], path + "." + key));
            else if (i < minCount) WrongKind(path, expected, value);
            else break;
        }
        // A stray key such as w in a vector fails the value in lenient mode too, unlike unknown
        // record members, which CheckUnknown looks for in strict mode alone.
        for (auto& [key, v] : value.items())
            if (key.size() != 1 || std::string_view(names, maxCount).find(key[0]) == std::string_view::npos)
                Fail(path + "." + key, "no such component");
        return out;
    }
    WrongKind(path, expected, value);
}

// Reads a record in the order its fields are visited, looking each name up in the JSON object. It
// keeps references to the object, options and prefix, so all three must outlive it; ReadFields
// uses it as a local for that reason.
class MemberReader final : public FieldVisitor {
public:
    MemberReader(const json& object, const FieldReadOptions& options, const std::string& prefix)
        : object_(object), options_(options), prefix_(prefix) {}
    void Visit(std::string_view name, FieldRef ref) override {
        std::string key(name);
        // Noted before the lookup, so the list holds the names of all visited fields, present in
        // the JSON or not.
        seen_.push_back(key);
        auto it = object_.find(key);
        // A missing member is no error, even in strict mode: the field keeps its value.
        if (it == object_.end()) return;
        Lenient(options_, [&] { ReadField(*it, ref, options_, prefix_ + key); });
    }
    // Call it after all fields were visited; a name not yet seen would count as unknown.
    void CheckUnknown() const {
        if (!options_.strict) return;
        for (auto& [key, v] : object_.items())
            if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) Fail(prefix_ + key, "no such field");
    }

private:
    const json& object_;
    const FieldReadOptions& options_;
    const std::string& prefix_;
    std::vector<std::string> seen_;
};

}  // namespace

void ReadFields(const json& object, const std::function<void(FieldVisitor&)>& fields, const FieldReadOptions& options,
                const std::string& prefix) {
    // A nested prefix ends in a dot, which is cut off for the message: pos. becomes pos. This
    // check is outside Lenient, so a top-level value that is not an object throws even in lenient
    // mode; for a nested record the enclosing member's Lenient catches it.
    if (!object.is_object()) WrongKind(prefix.empty() ? std::string("(record)") : prefix.substr(0, prefix.size() - 1), "an object", object);
    MemberReader reader(object, options, prefix);
    fields(reader);
    reader.CheckUnknown();
}

void ReadField(const json& value, const FieldRef& ref, const FieldReadOptions& options, const std::string& path) {
    // Numbers, texts, vectors and colours are checked in full before anything is stored. Lenient
    // relies on this when it says that a member kept its value.
    std::visit(
        Overload{
            [&](const field::Int& f) {
                std::int64_t v = WholeNumber(value, path);
                if (v < f.min || v > f.max) Fail(path, fmt::format("{} is out of range [{}, {}]", v, f.min, f.max));
                f.set(v);
            },
            [&](const field::Float& f) { f.set(f.isDouble ? Number(value, path) : FloatNumber(value, path)); },
            [&](const field::Bool& f) {
                if (!value.is_boolean()) WrongKind(path, "true or false", value);
                f.set(value.get<bool>());
            },
            [&](const field::String& f) {
                if (!value.is_string()) WrongKind(path, "a text", value);
                *f.value = value.get<std::string>();
            },
            [&](const field::Enum& f) {
                // An enumeration value may be given by name or by number; names must match
                // exactly.
                if (value.is_string()) {
                    auto name = value.get<std::string>();
                    for (auto& [n, v] : f.names)
                        if (n == name) return f.set(v);
                    Fail(path, fmt::format("'{}' is not a value of this enumeration", name));
                }
                std::int64_t v = WholeNumber(value, path);
                // An enumeration without a name list accepts any whole number, otherwise the
                // number must belong to a listed name.
                bool known = f.names.empty();
                for (auto& [n, nv] : f.names) known = known || nv == v;
                if (!known) Fail(path, fmt::format("{} is not a value of this enumeration", v));
                f.set(v);
            },
            [&](const field::Vec2& f) {
                auto c = Components(value, 2, 2, "xy", "[x, y]", path);
                *f.value = Vector2(c[0], c[1]);
            },
            [&](const field::Vec3& f) {
                // With two components z becomes 0 rather than keeping its old value.
                auto c = Components(value, 2, 3, "xyz", "[x, y, z]", path);
                *f.value = Vector3(c[0], c[1], c.size() > 2 ? c[2] : 0.0f);
            },
            [&](const field::Rgba& f) {
                if (value.is_string()) {
                    auto color = ParseHexColor(value.get<std::string>());
                    if (!color) WrongKind(path, "a colour \"#rrggbb\" or \"#rrggbbaa\"", value);
                    *f.value = *color;
                    return;
                }
                // Three components give an opaque colour, with alpha 1.
                auto c = Components(value, 3, 4, "rgba", "a colour [r, g, b, a]", path);
                *f.value = Color(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f);
            },
            [&](const field::Asset& f) {
                if (!value.is_string()) WrongKind(path, "an asset path", value);
                auto text = value.get<std::string>();
                // An empty path skips the check, so a field can be set to no path.
                if (!text.empty() && !Resources::IsValidPath(text))
                    Fail(path, fmt::format("asset path '{}' refused: relative, '/'-separated, without '..'", text));
                f.value->path = std::move(text);
            },
            [&](const field::ObjectRef& f) {
                if (value.is_null()) return f.clear();
                // Resolving a reference is left to the caller's onRef, which gets the field, the
                // JSON value and its path. Null needs no callback, as it just clears the field.
                if (!options.onRef) Fail(path, "references cannot be read here");
                options.onRef(f, value, path);
            },
            [&](const field::List& f) {
                if (value.is_null()) return f.resize(0);
                // Checked before the list is emptied, so a value of the wrong kind leaves the old
                // elements in place.
                if (!value.is_array()) WrongKind(path, "a list", value);
                f.resize(0);  // the list is replaced: elements start from their defaults
                f.resize(value.size());
                for (std::size_t i = 0; i < value.size(); ++i) {
                    FieldRef element = Capture([&](FieldCollector& c) { f.visitElement(c, i); });
                    // In lenient mode a bad element keeps its default and the length stays: [1,
                    // "x", 3] read as whole numbers still gives three elements.
                    Lenient(options, [&] { ReadField(value[i], element, options, fmt::format("{}[{}]", path, i)); });
                }
            },
            [&](const field::Record& f) { ReadFields(value, f.fields, options, path + "."); },
            [&](const field::Optional& f) {
                if (value.is_null()) return f.setPresent(false);
                // Remembered because the value must be made present before visitValue can give a
                // reference to it. If the read then fails, an optional that was empty is emptied
                // again, and the error goes on to the caller.
                bool had = f.has();
                f.setPresent(true);
                try {
                    FieldRef inner = Capture([&](FieldCollector& c) { f.visitValue(c, ""); });
                    ReadField(value, inner, options, path);
                } catch (...) {
                    if (!had) f.setPresent(false);
                    throw;
                }
            },
        },
        ref);
}

// ordered_json keeps insertion order, so the members appear in the order in which they were
// visited.
ordered_json WriteFields(const std::function<void(FieldVisitor&)>& fields, const FieldWriteOptions& options) {
    FieldCollector collector;
    fields(collector);
    ordered_json out = ordered_json::object();
    for (auto& [name, ref] : collector.fields) out[name] = WriteField(ref, options);
    return out;
}

ordered_json WriteField(const FieldRef& ref, const FieldWriteOptions& options) {
    return std::visit(
        Overload{
            [&](const field::Int& f) -> ordered_json {
                // Keeps large unsigned values from being written as negative numbers: a stored -1
                // comes out as 18446744073709551615.
                if (f.isUnsigned) return static_cast<std::uint64_t>(f.get());
                return f.get();
            },
            [&](const field::Float& f) -> ordered_json { return FloatJson(f.get(), f.isDouble); },
            [&](const field::Bool& f) -> ordered_json { return f.get(); },
            [&](const field::String& f) -> ordered_json { return *f.value; },
            [&](const field::Enum& f) -> ordered_json {
                std::int64_t v = f.get();
                // The first name with this value is used. A value without a name falls through to
                // its number.
                if (options.enumsAsNames)
                    for (auto& [n, nv] : f.names)
                        if (nv == v) return std::string(n);
                return v;
            },
            [&](const field::Vec2& f) -> ordered_json {
                return ordered_json::array({FloatJson(f.value->x, false), FloatJson(f.value->y, false)});
            },
            [&](const field::Vec3& f) -> ordered_json {
                return ordered_json::array(
                    {FloatJson(f.value->x, false), FloatJson(f.value->y, false), FloatJson(f.value->z, false)});
            },
            [&](const field::Rgba& f) -> ordered_json {
                const Color& c = *f.value;
                // All four components are written, alpha included, in the array form that
                // ReadField accepts.
                return ordered_json::array(
                    {FloatJson(c.r, false), FloatJson(c.g, false), FloatJson(c.b, false), FloatJson(c.a, false)});
            },
            [&](const field::Asset& f) -> ordered_json { return f.value->path; },
            [&](const field::ObjectRef& f) -> ordered_json {
                // Without a refToJson callback a reference is written as null, which ReadField
                // takes as a cleared one.
                return options.refToJson ? options.refToJson(f.get()) : ordered_json(nullptr);
            },
            [&](const field::List& f) -> ordered_json {
                ordered_json out = ordered_json::array();
                for (std::size_t i = 0; i < f.size(); ++i)
                    out.push_back(WriteField(Capture([&](FieldCollector& c) { f.visitElement(c, i); }), options));
                return out;
            },
            [&](const field::Record& f) -> ordered_json { return WriteFields(f.fields, options); },
            [&](const field::Optional& f) -> ordered_json {
                // Null stands for an absent value, matching the reader's setPresent(false).
                if (!f.has()) return nullptr;
                return WriteField(Capture([&](FieldCollector& c) { f.visitValue(c, ""); }), options);
            },
        },
        ref);
}

namespace {

void CopyField(const FieldRef& from, const FieldRef& to, const std::function<GameObject*(GameObject*)>& mapRef) {
    // Fields of different kinds are skipped without an error. Past this line both variants hold
    // the same kind, so the std::get calls below cannot throw.
    if (from.index() != to.index()) return;
    std::visit(
        Overload{
            [&](const field::Int& t) { t.set(std::get<field::Int>(from).get()); },
            [&](const field::Float& t) { t.set(std::get<field::Float>(from).get()); },
            [&](const field::Bool& t) { t.set(std::get<field::Bool>(from).get()); },
            [&](const field::String& t) { *t.value = *std::get<field::String>(from).value; },
            [&](const field::Enum& t) { t.set(std::get<field::Enum>(from).get()); },
            [&](const field::Vec2& t) { *t.value = *std::get<field::Vec2>(from).value; },
            [&](const field::Vec3& t) { *t.value = *std::get<field::Vec3>(from).value; },
            [&](const field::Rgba& t) { *t.value = *std::get<field::Rgba>(from).value; },
            [&](const field::Asset& t) { *t.value = *std::get<field::Asset>(from).value; },
            [&](const field::ObjectRef& t) {
                GameObject* target = std::get<field::ObjectRef>(from).get();
                // mapRef can redirect a reference to another object, and a null result clears the
                // target. Without mapRef the target refers to the same object as the source.
                if (target && mapRef) target = mapRef(target);
                if (!target) return t.clear();
                t.assign(target);
            },
            [&](const field::List& t) {
                const auto& f = std::get<field::List>(from);
                // Gives the target the source's length first, so that every index visited below
                // exists on both sides.
                t.resize(f.size());
                for (std::size_t i = 0; i < f.size(); ++i)
                    CopyField(Capture([&](FieldCollector& c) { f.visitElement(c, i); }),
                              Capture([&](FieldCollector& c) { t.visitElement(c, i); }), mapRef);
            },
            [&](const field::Record& t) { CopyFields(std::get<field::Record>(from).fields, t.fields, mapRef); },
            [&](const field::Optional& t) {
                const auto& f = std::get<field::Optional>(from);
                // Presence is copied first, because the target's value must exist before it can be
                // captured.
                t.setPresent(f.has());
                if (f.has())
                    CopyField(Capture([&](FieldCollector& c) { f.visitValue(c, ""); }),
                              Capture([&](FieldCollector& c) { t.visitValue(c, ""); }), mapRef);
            },
        },
        to);
}

}  // namespace

void CopyFields(const std::function<void(FieldVisitor&)>& from, const std::function<void(FieldVisitor&)>& to,
                const std::function<GameObject*(GameObject*)>& mapRef) {
    FieldCollector source, target;
    from(source);
    to(target);
    // Fields are paired by position and copied if the names also agree. Source a, b, c and target
    // a, x, c copy a and c; source a, b and target b, a copy nothing. Fields past the shorter list
    // are left alone.
    for (std::size_t i = 0; i < source.fields.size() && i < target.fields.size(); ++i)
        if (source.fields[i].first == target.fields[i].first)
            CopyField(source.fields[i].second, target.fields[i].second, mapRef);
}

}  // namespace vel
