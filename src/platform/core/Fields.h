#pragma once
// Editor fields: a component or record lists its members once, by name and in declaration order,
//
//   void Fields(FieldVisitor& f) override { f("speed", speed); f("target", target); f("hints", hints); }
//
// and templates, the record JSON, the typed CSV reader and debugging all read and write it through
// a visitor. Supported members: integers of every width, float, double, bool, std::string, enums
// (by name when EnumNames<E> is specialised, else by number), Vector2/3, Color, Ref<T> to an object
// or component (by path in templates), AssetPath, std::vector and std::optional of any of these,
// nested records (any type with a `Fields(FieldVisitor&)` member), and types that specialise
// FieldAdapter (the masked integers do).
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace vel {

class GameObject;
class Component;
class FieldVisitor;

/// An asset by path relative to an asset root ("Prefabs/Levels/Level1"), e.g. a template to instantiate.
struct AssetPath {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

/// Names of an enum's values for templates and records: specialise with a static `values` array.
template <class E> struct EnumNames {
    static constexpr std::array<std::pair<std::string_view, E>, 0> values{};
};

namespace field {
struct Int {
    std::function<std::int64_t()> get;
    std::function<void(std::int64_t)> set;
    std::int64_t min, max;  // a value outside is refused by readers
    bool isUnsigned = false;
};
struct Float { std::function<double()> get; std::function<void(double)> set; bool isDouble = false; };
/// Accessors rather than a pointer, since a std::vector<bool> element has no address.
struct Bool { std::function<bool()> get; std::function<void(bool)> set; };
struct String { std::string* value; };
struct Enum {
    std::function<std::int64_t()> get;
    std::function<void(std::int64_t)> set;
    std::vector<std::pair<std::string_view, std::int64_t>> names;
};
struct Vec2 { Vector2* value; };
struct Vec3 { Vector3* value; };
struct Rgba { Color* value; };
struct Asset { AssetPath* value; };
/// A Ref<T>: the reader hands an object; `assign` takes a GameObject and picks the component.
struct ObjectRef {
    std::string_view typeName;
    bool toGameObject;
    std::function<bool(GameObject*)> assign;  // false when the object has no such component
    std::function<GameObject*()> get;
    std::function<void()> clear;
};
struct List {
    std::function<std::size_t()> size;
    std::function<void(std::size_t)> resize;
    std::function<void(FieldVisitor&, std::size_t)> visitElement;  // visits element i under the name ""
};
struct Record { std::function<void(FieldVisitor&)> fields; };
struct Optional {
    std::function<bool()> has;
    std::function<void(bool)> setPresent;
    std::function<void(FieldVisitor&, std::string_view)> visitValue;  // valid while present
};
}  // namespace field

using FieldRef = std::variant<field::Int, field::Float, field::Bool, field::String, field::Enum, field::Vec2,
                              field::Vec3, field::Rgba, field::Asset, field::ObjectRef, field::List,
                              field::Record, field::Optional>;

/// Specialise to let a custom type appear as a field (e.g. masked integers as Int).
template <class T, class = void> struct FieldAdapter;

template <class T> FieldRef MakeFieldRef(T& value);

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, FieldRef ref) = 0;

    template <class T> FieldVisitor& operator()(std::string_view name, T& value) {
        Visit(name, MakeFieldRef(value));
        return *this;
    }
};

template <class T> concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class T> concept HasFieldAdapter = requires(T& t) { FieldAdapter<T>::Make(t); };

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsBoolVector : std::false_type {};
template <class A> struct IsBoolVector<std::vector<bool, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

/// Defined in the engine: the registered name of a component type, for messages.
std::string_view ComponentTypeName(const std::type_info& type);

template <class T> FieldRef MakeFieldRef(T& value) {
    if constexpr (HasFieldAdapter<T>) {
        return FieldAdapter<T>::Make(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return field::Bool{[&value] { return value; }, [&value](bool v) { value = v; }};
    } else if constexpr (std::is_integral_v<T>) {
        return field::Int{[&value] { return static_cast<std::int64_t>(value); },
                          [&value](std::int64_t v) { value = static_cast<T>(v); },
                          static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                          (std::is_unsigned_v<T> && sizeof(T) == 8)
                              ? std::numeric_limits<std::int64_t>::max()
                              : static_cast<std::int64_t>(std::numeric_limits<T>::max()),
                          std::is_unsigned_v<T>};
    } else if constexpr (std::is_floating_point_v<T>) {
        return field::Float{[&value] { return static_cast<double>(value); },
                            [&value](double v) { value = static_cast<T>(v); }, std::is_same_v<T, double>};
    } else if constexpr (std::is_enum_v<T>) {
        field::Enum e{[&value] { return static_cast<std::int64_t>(value); },
                      [&value](std::int64_t v) { value = static_cast<T>(v); },
                      {}};
        for (auto& [name, v] : EnumNames<T>::values) e.names.emplace_back(name, static_cast<std::int64_t>(v));
        return e;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return field::String{&value};
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return field::Vec2{&value};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return field::Vec3{&value};
    } else if constexpr (std::is_same_v<T, Color>) {
        return field::Rgba{&value};
    } else if constexpr (std::is_same_v<T, AssetPath>) {
        return field::Asset{&value};
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::type;
        constexpr bool toObject = std::is_same_v<Target, GameObject>;
        field::ObjectRef r;
        r.toGameObject = toObject;
        if constexpr (toObject) {
            r.typeName = "GameObject";
            r.assign = [&value](GameObject* o) { value = Ref<GameObject>(o); return true; };
            r.get = [&value]() -> GameObject* { return value.get(); };
        } else {
            r.typeName = ComponentTypeName(typeid(Target));
            r.assign = [&value](GameObject* o) {
                Target* t = o ? o->template GetComponent<Target>() : nullptr;
                value = Ref<Target>(t);
                return o == nullptr || t != nullptr;
            };
            r.get = [&value]() -> GameObject* {
                Target* t = value.get();
                return t ? &t->gameObject() : nullptr;
            };
        }
        r.clear = [&value] { value = nullptr; };
        return r;
    } else if constexpr (IsBoolVector<T>::value) {
        return field::List{[&value] { return value.size(); }, [&value](std::size_t n) { value.resize(n); },
                           [&value](FieldVisitor& v, std::size_t i) {
                               v.Visit("", field::Bool{[&value, i] { return static_cast<bool>(value[i]); },
                                                       [&value, i](bool b) { value[i] = b; }});
                           }};
    } else if constexpr (IsVector<T>::value) {
        return field::List{[&value] { return value.size(); }, [&value](std::size_t n) { value.resize(n); },
                           [&value](FieldVisitor& v, std::size_t i) { v("", value[i]); }};
    } else if constexpr (IsOptional<T>::value) {
        return field::Optional{[&value] { return value.has_value(); },
                               [&value](bool present) {
                                   if (present && !value) value.emplace();
                                   if (!present) value.reset();
                               },
                               [&value](FieldVisitor& v, std::string_view name) { v(name, *value); }};
    } else if constexpr (HasFields<T>) {
        return field::Record{[&value](FieldVisitor& v) { value.Fields(v); }};
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be an editor field");
    }
}

}  // namespace vel
