/*
 * Maps component names to factories and types to names. Registration normalizes the full name and
 * files it under the full name, the short name and the type; lookups normalize their input the
 * same way, so both separator styles find the same entry. Create() and Has() share FindFactory(),
 * which tries the full name before the short one.
 */
#include "platform/core/Registry.h"

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace vel {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;  // filled by static registrations before main
    return registry;
}

std::string ComponentRegistry::Normalize(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else if (name[i] != ' ') {
            out += name[i];
        }
    }
    // A leading global qualifier is dropped: "::A::B" becomes ".A.B" in the loop and "A.B" here.
    if (!out.empty() && out.front() == '.') out.erase(0, 1);
    return out;
}

void ComponentRegistry::Register(std::string fullName, std::type_index type, Factory factory) {
    std::string name = Normalize(fullName);
    std::string shortName = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    auto it = byShortName_.find(shortName);
    if (it == byShortName_.end()) byShortName_.emplace(shortName, name);
    else if (it->second != name) it->second.clear();
    byType_[type] = name;
    byName_[name] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::FindFactory(std::string_view raw) const {
    std::string name = Normalize(raw);
    if (auto it = byName_.find(name); it != byName_.end()) return &it->second;
    if (auto it = byShortName_.find(name); it != byShortName_.end() && !it->second.empty())
        return &byName_.find(it->second)->second;
    return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const Factory* f = FindFactory(name);
    // An unknown or ambiguous name gives null, so callers have to check the result.
    return f ? (*f)() : nullptr;
}

bool ComponentRegistry::Has(std::string_view name) const { return FindFactory(name) != nullptr; }

std::string_view ComponentRegistry::NameOf(std::type_index type) const {
    auto it = byType_.find(type);
    // The view points into the registry's own string, not a copy; unregistered types get the
    // literal "Component".
    return it == byType_.end() ? std::string_view("Component") : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, f] : byName_) out.push_back(name);
    return out;
}

std::string_view ComponentTypeName(const std::type_info& type) {
    return ComponentRegistry::Instance().NameOf(std::type_index(type));
}

}  // namespace vel
