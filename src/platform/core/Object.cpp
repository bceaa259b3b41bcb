#include "platform/core/Object.h"

#include <atomic>

namespace vel {
namespace {
std::atomic<std::uint64_t> nextObjectId{1};  // identity only: no state leaks between engines
}

Object::Object(std::string name) : name_(std::move(name)), id_(nextObjectId++) {}

}  // namespace vel
