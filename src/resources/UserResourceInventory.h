#pragma once
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/ItemInventory.h"
#include "resources/UserResource.h"

/// A resource kept as a list of entries of type T. This level has no amounts of its own.
template <class T>
class UserResourceInventory : public UserResource {
public:
    using List = std::vector<T>;

    std::shared_ptr<List> itemCollections = std::make_shared<List>();

    virtual const List& CollectionsValue() const { return Bound(); }

    void SetValue(const std::any&) override { throw NotImplementedError("a plain inventory resource cannot be set"); }
    void AddValue(std::int32_t, std::int64_t) override { throw NotImplementedError("a plain inventory resource cannot add"); }
    void SubValue(std::int32_t, std::int64_t) override { throw NotImplementedError("a plain inventory resource cannot take"); }
    std::int64_t GetValue(std::int32_t) override { throw NotImplementedError("a plain inventory resource has no amounts"); }

protected:
    /// The bound list; throws when the resource was bound to nothing.
    List& Bound() const {
        if (!itemCollections) throw std::logic_error("the resource is bound to no list");
        return *itemCollections;
    }
    /// The list inside `valueSet`, or null when it holds none.
    static std::shared_ptr<List> ListOf(const std::any& valueSet) {
        if (const auto* list = std::any_cast<std::shared_ptr<List>>(&valueSet)) return *list;
        return nullptr;
    }
    T* FindById(std::int32_t id) const {
        for (T& entry : Bound())
            if (entry.idItem == id) return &entry;
        return nullptr;
    }
};
