#pragma once
// A bad value in render data (shape, colour), naming the field so the loader can add the file.
#include <stdexcept>
#include <string>

namespace vel {

class FieldError : public std::runtime_error {
public:
    FieldError(std::string field, const std::string& what)
        : std::runtime_error("field '" + field + "': " + what), field_(std::move(field)) {}
    /// Dotted path of the field inside the object, e.g. "outline.width".
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

}  // namespace vel
