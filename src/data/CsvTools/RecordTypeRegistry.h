#pragma once
// Record types by full name, for the typed CSV reader's nested records and record arrays.
// A record type that may be nested names itself and registers in its .cpp:
//
//   struct Reward { static constexpr std::string_view FullName = "Korvel.CsvTools.Reward"; ... };
//   KORVEL_REGISTER_CSV_RECORD(Reward);
#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

namespace Korvel::CsvTools {

template <class T>
concept NamedRecord = vel::HasFields<T> && requires {
    { T::FullName } -> std::convertible_to<std::string_view>;
};

/// A visitor that also wants the full name of each named record it is about to walk.
class RecordTypeListener {
public:
    virtual ~RecordTypeListener() = default;
    virtual void EnterType(std::string_view fullName) = 0;
};

struct RecordType {
    std::string fullName;
    /// The names of the type's fields in declaration order.
    std::function<std::vector<std::string>()> fieldNames;
};

class RecordTypeRegistry {
public:
    /// Type information is code, fixed at start-up: one registry for the process.
    static RecordTypeRegistry& Instance();

    void Register(RecordType type);
    template <NamedRecord T> void Register();
    /// By full name with "." or "::" separators; nullptr when unknown.
    const RecordType* Find(std::string_view fullName) const;

private:
    std::map<std::string, RecordType, std::less<>> byName_;
};

/// Collects the names a record visits, ignoring the values.
class FieldNameCollector final : public vel::FieldVisitor {
public:
    std::vector<std::string> names;
    void Visit(std::string_view name, vel::FieldRef) override { names.emplace_back(name); }
};

template <NamedRecord T> void RecordTypeRegistry::Register() {
    Register(RecordType{std::string(T::FullName), [] {
                            T record{};
                            FieldNameCollector names;
                            record.Fields(names);
                            return std::move(names.names);
                        }});
}

template <NamedRecord T> struct RecordTypeRegistration {
    RecordTypeRegistration() { RecordTypeRegistry::Instance().Register<T>(); }
};

#define KORVEL_REGISTER_CSV_RECORD(Type) \
    static const ::Korvel::CsvTools::RecordTypeRegistration<Type> VEL_REGISTER_CONCAT(csvRecordRegistration_, __LINE__)

}  // namespace Korvel::CsvTools

namespace vel {

/// A named record is an ordinary nested record to every reader; one that listens is told its name first.
template <class T>
    requires Korvel::CsvTools::NamedRecord<T>
struct FieldAdapter<T, void> {
    static FieldRef Make(T& value) {
        return field::Record{[&value](FieldVisitor& visitor) {
            if (auto* listener = dynamic_cast<Korvel::CsvTools::RecordTypeListener*>(&visitor))
                listener->EnterType(T::FullName);
            value.Fields(visitor);
        }};
    }
};

}  // namespace vel
