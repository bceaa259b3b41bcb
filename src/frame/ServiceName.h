#pragma once
// Type names of services, as the singleton bases use them: the plain name picks the template under
// "Managers/", the full name (with "." between namespaces) appears in warnings.
#include <string>
#include <typeinfo>

namespace service_name {
std::string Full(const std::type_info& type);
std::string Plain(const std::type_info& type);
}  // namespace service_name
