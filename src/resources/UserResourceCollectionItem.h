/*
 * Keeps amounts as entries in a shared list, normally one per id. SetValue must come first: it
 * binds the list and finds out whether entries stack, and until then adds and subtractions do
 * nothing.
 */
#pragma once
// Artifacts and fragments: stacks of copies per id.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "resources/ItemStack.h"
#include "resources/UserResourceInventory.h"

template <class T = ItemStack>
class UserResourceCollectionItem : public UserResourceInventory<T> {
public:
    using Base = UserResourceInventory<T>;

    std::int32_t limitStackCount = std::numeric_limits<std::int32_t>::max();
    bool isCanStack = false;

    /// Throws std::invalid_argument when `valueSet` holds no list.
    void SetValue(const std::any& valueSet) override {
        auto list = Base::ListOf(valueSet);
        if (!list) throw std::invalid_argument("a collection resource needs a list of entries");
        this->itemCollections = list;
        // The bound entries take on this resource's kind, so `type` must be set before the call.
        for (T& entry : *list) entry.type = this->type;
        // A default entry is asked because the list may be empty.
        isCanStack = T().IsCanStack();
    }

    void AddValue(std::int32_t idItem, std::int64_t valueAdd) override {
        if (!isCanStack) return;
        if (T* stack = this->FindById(idItem)) {
            stack->Add(valueAdd);
            // With a limit of 99, a stack of 98 given 5 becomes 103 and is cut to 99.
            stack->fragment = std::min(stack->fragment, limitStackCount);
        } else {
            this->Bound().push_back(T(idItem, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                  valueAdd, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())),
                                      this->type));
        }
    }

    void SubValue(std::int32_t idItem, std::int64_t number) override {
        T* stack = this->FindById(idItem);
        // An id that is not held is ignored, and no negative stack is created for it.
        if (stack && isCanStack) stack->Sub(number);
    }

    std::int64_t GetValue(std::int32_t id) override {
        if (isCanStack) {
            T* stack = this->FindById(id);
            return stack ? stack->Value() : 0;
        }
        // Entries that do not stack may share an id, so their amounts are summed: two entries of 1
        // give 2.
        std::int64_t sum = 0;
        for (const T& entry : this->Bound())
            if (entry.idItem == id) sum += entry.Value();
        return sum;
    }
};
