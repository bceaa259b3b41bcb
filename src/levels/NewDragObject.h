#pragma once
// A DragObject that also tells its level when its trigger collider starts or stops overlapping
// another collider: true and the other object's name on entering, false and no name on leaving.
#include <functional>
#include <string>

#include "levels/DragObject.h"

class NewDragObject : public DragObject {
public:
    using TriggerCallback = std::function<void(bool entered, const std::string& other)>;
    TriggerCallback triggerCallback;

    void SetTriggerAction(TriggerCallback callback) { triggerCallback = std::move(callback); }

    void OnTriggerEnter2D(vel::Collider2D& other) override;
    void OnTriggerExit2D(vel::Collider2D& other) override;
};
