#pragma once
// Component types by full name ("Korvel.Sound.SoundManager"), for templates and the CSV reader.
// Register next to the type's definition, in its .cpp:
//
//   VEL_REGISTER_COMPONENT(Korvel::Sound::SoundManager);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace vel {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    /// Type information is code, fixed at start-up: one registry for the process.
    static ComponentRegistry& Instance();

    void Register(std::string fullName, std::type_index type, Factory factory);
    /// By full name with "." or "::" separators, or by the bare type name when it is unique.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::string_view NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

    /// "Korvel::Sound::SoundManager" -> "Korvel.Sound.SoundManager".
    static std::string Normalize(std::string_view name);

private:
    const Factory* FindFactory(std::string_view name) const;
    std::map<std::string, Factory, std::less<>> byName_;
    std::map<std::string, std::string, std::less<>> byShortName_;  // "" when ambiguous
    std::map<std::type_index, std::string> byType_;
};

template <class T> struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentRegistry::Instance().Register(name, typeid(T), [] { return std::make_unique<T>(); });
    }
};

#define VEL_REGISTER_CONCAT2(a, b) a##b
#define VEL_REGISTER_CONCAT(a, b) VEL_REGISTER_CONCAT2(a, b)
#define VEL_REGISTER_COMPONENT(Type) \
    static const ::vel::ComponentRegistration<Type> VEL_REGISTER_CONCAT(velRegistration_, __LINE__)(#Type)

}  // namespace vel
