#pragma once
// Reads and writes editor fields (see platform/core/Fields.h) as JSON. Templates read strictly
// (an unknown member or a value of the wrong kind is an error); records read leniently (the member
// keeps its default and a warning names it).
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldError.h"
#include "platform/core/Fields.h"

namespace vel {

struct FieldReadOptions {
    /// Strict: throw FieldError on an unknown member, a wrong kind or an out-of-range value.
    /// Lenient: skip unknown members; a bad member keeps its value and a warning is added.
    bool strict = true;
    std::vector<std::string>* warnings = nullptr;
    /// Called for every reference field with its JSON value (never null: null clears the field).
    /// Without it, references cannot be read (an error in strict mode, a warning otherwise).
    std::function<void(const field::ObjectRef& ref, const nlohmann::json& value, const std::string& fieldPath)> onRef;
};

struct FieldWriteOptions {
    /// Enums as their names where the enum has names (templates); numbers otherwise (records).
    bool enumsAsNames = false;
    /// Writes a reference; without it references are written as null.
    std::function<nlohmann::ordered_json(GameObject* target)> refToJson;
};

/// Reads the members of `object` into the fields that `fields` visits.
void ReadFields(const nlohmann::json& object, const std::function<void(FieldVisitor&)>& fields,
                const FieldReadOptions& options, const std::string& prefix = {});
/// Reads one JSON value into one field.
void ReadField(const nlohmann::json& value, const FieldRef& ref, const FieldReadOptions& options,
               const std::string& fieldPath);

nlohmann::ordered_json WriteFields(const std::function<void(FieldVisitor&)>& fields, const FieldWriteOptions& options = {});
nlohmann::ordered_json WriteField(const FieldRef& ref, const FieldWriteOptions& options = {});

/// Copies every field of `from` into the same field of `to` (both visit the same members, in the
/// same order: two instances of one type). `mapRef` may redirect a reference to another object.
void CopyFields(const std::function<void(FieldVisitor&)>& from, const std::function<void(FieldVisitor&)>& to,
                const std::function<GameObject*(GameObject*)>& mapRef = {});

/// Collects the fields a visitor sees, in order (names and references into the members).
class FieldCollector final : public FieldVisitor {
public:
    void Visit(std::string_view name, FieldRef ref) override { fields.emplace_back(std::string(name), std::move(ref)); }
    std::vector<std::pair<std::string, FieldRef>> fields;
};


}  // namespace vel
