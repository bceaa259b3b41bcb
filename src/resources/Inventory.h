#pragma once
// The player's holdings, stored inside the player record: currencies, artifact stacks and
// fragment stacks, each in the order first received.
#include <memory>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "resources/ItemResources.h"
#include "resources/ItemStack.h"

namespace vel {
class Component;
}

class Inventory {
public:
    std::vector<ItemResources> resources;
    std::vector<ItemStack> artifacts;
    std::vector<ItemStack> fragments;

    Inventory() = default;
    /// A copy holds the same entries but not the running sort.
    Inventory(const Inventory& o) : resources(o.resources), artifacts(o.artifacts), fragments(o.fragments) {}
    Inventory& operator=(const Inventory& o);

    bool IsEmptyArtifact() const { return artifacts.empty(); }
    /// Starts a sort of every list as a one-frame routine of `owner` (by default the wallet),
    /// ending one still running. The lists keep their order.
    void SortAll(vel::Component* owner = nullptr);
    bool IsSorting() const { return sortRunning_ && *sortRunning_; }

    void Fields(vel::FieldVisitor& f) { f("resources", resources)("artifacts", artifacts)("fragments", fragments); }

private:
    vel::Ref<vel::Component> sortOwner_;
    vel::RoutineHandle sortHandle_;
    std::shared_ptr<bool> sortRunning_;
};
