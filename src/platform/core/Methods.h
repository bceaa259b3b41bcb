#pragma once
// Methods a component offers by name, for the scheduler and for event bindings in templates
// (a button click, a pointer event or an animation event calling a method, with an optional argument).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace vel {

using MethodArg = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

class MethodVisitor {
public:
    virtual ~MethodVisitor() = default;
    virtual void Method(std::string_view name, const std::function<void(const MethodArg&)>& fn) = 0;

    void operator()(std::string_view name, const std::function<void()>& fn) {
        Method(name, [fn](const MethodArg&) { fn(); });
    }
    void operator()(std::string_view name, const std::function<void(const MethodArg&)>& fn) { Method(name, fn); }
};

/// Reads an argument as a number / text / flag, with a fallback when it has another kind.
double ArgNumber(const MethodArg& arg, double fallback = 0);
std::string ArgText(const MethodArg& arg);
bool ArgBool(const MethodArg& arg, bool fallback = false);

}  // namespace vel

namespace vel {
class Component;
/// The method that `c` lists in Methods() under `method`, or an empty function.
std::function<void(const MethodArg&)> FindComponentMethod(Component& c, std::string_view method);
/// Calls a method that `c` lists in Methods(); false, with an error line, when there is none.
bool CallComponentMethod(Component& c, std::string_view method, const MethodArg& arg);
}  // namespace vel
