/*
 * Copies an inventory's three lists and runs the one-frame routine behind IsSorting, which clears
 * a shared flag and moves no entry.
 */
#include "resources/Inventory.h"

#include "platform/core/Component.h"
#include "resources/ResourcesUtil.h"

namespace {
// Holding its own reference to the flag lets the routine write it even after the inventory is
// destroyed.
vel::Routine SortRoutine(std::shared_ptr<bool> running) {
    co_await vel::NextFrame();
    *running = false;
}
}  // namespace

Inventory& Inventory::operator=(const Inventory& o) {
    resources = o.resources;
    artifacts = o.artifacts;
    fragments = o.fragments;
    return *this;
}

void Inventory::SortAll(vel::Component* owner) {
    if (vel::Component* previous = sortOwner_.get(); previous && sortHandle_) previous->StopCoroutine(sortHandle_);
    if (sortRunning_) *sortRunning_ = false;
    if (!owner) owner = ResourcesUtil::Instance();
    if (!owner) return;
    sortRunning_ = std::make_shared<bool>(true);
    sortOwner_ = vel::Ref<vel::Component>(owner);
    sortHandle_ = owner->StartCoroutine(SortRoutine(sortRunning_));
}
