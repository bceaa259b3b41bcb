/*
 * Keeps a list of resource entries found by id and sends a change event after each add or subtract
 * that takes effect; an absent id reads as 0, is created by an add and is left alone by a
 * subtract.
 */
#pragma once
// Currencies: one entry per id.
#include "resources/ItemResources.h"
#include "resources/UserResourceInventory.h"

template <class T = ItemResources>
class UserResourceItem : public UserResourceInventory<T> {
public:
    using Base = UserResourceInventory<T>;

    /// The list, or nothing when `valueSet` holds none.
    void SetValue(const std::any& valueSet) override { this->itemCollections = Base::ListOf(valueSet); }

    void AddValue(std::int32_t idItem, std::int64_t valueAdd) override {
        if (T* entry = this->FindById(idItem))
            entry->Add(valueAdd);
        else
            this->Bound().push_back(T(idItem, valueAdd, this->type));
        this->InvokeEventChange(idItem, valueAdd);
    }

    void SubValue(std::int32_t id, std::int64_t value) override {
        T* entry = this->FindById(id);
        if (!entry) return;
        entry->Sub(value);
        // The event carries a signed change: subtracting 30 reports -30, where adding 30 reports
        // 30.
        this->InvokeEventChange(id, -value);
    }

    std::int64_t GetValue(std::int32_t id) override {
        T* entry = this->FindById(id);
        return entry ? entry->Value() : 0;
    }

    T* GetItemById(std::int32_t id) { return this->FindById(id); }
};
