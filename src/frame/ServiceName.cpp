/*
 * Turns a C++ type into a readable name: Full demangles and normalizes it, and Plain keeps what
 * follows the last dot, so "a.b.C" gives "C".
 */
#include "frame/ServiceName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Registry.h"

namespace service_name {

std::string Full(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the deleter has to be std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return vel::ComponentRegistry::Normalize(status == 0 && name ? name.get() : type.name());
}

std::string Plain(const std::type_info& type) {
    std::string full = Full(type);
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace service_name
