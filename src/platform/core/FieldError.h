#pragma once
// A value that does not fit its field, thrown by the readers of templates, records and render data.
// `field()` is the member path ("hints[2].text", "outline.width"); the loader that catches it adds
// the file and the object path.
#include <stdexcept>
#include <string>

namespace vel {

class FieldError : public std::runtime_error {
public:
    FieldError(std::string field, const std::string& what) : std::runtime_error(what), field_(std::move(field)) {}
    const std::string& field() const { return field_; }
    /// "field 'outline.width': must be positive", for messages without a loader around them.
    std::string Describe() const { return "field '" + field_ + "': " + what(); }

private:
    std::string field_;
};

}  // namespace vel
