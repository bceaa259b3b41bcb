#pragma once
// Runs its callback each time a physical contact with any collider begins.
#include <functional>

#include "platform/core/Component.h"

class ColliderTrigger : public vel::Component {
public:
    std::function<void()> collisionCallback;

    void SetCollisionCallback(std::function<void()> callback) { collisionCallback = std::move(callback); }
    void OnCollisionEnter2D(const vel::Collision2D& collision) override;
};
