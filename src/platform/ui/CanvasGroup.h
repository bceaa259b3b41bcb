#pragma once
// Alpha and pointer rules for a whole subtree: alphas multiply down the tree; a group that does
// not block raycasts lets the pointer through all of its graphics; a group that is not
// interactable disables its buttons and input fields.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace vel {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& f) override;
};

/// False when a CanvasGroup on the object or above it is not interactable.
bool GroupsAllowInteraction(GameObject& object);

}  // namespace vel
