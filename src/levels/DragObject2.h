#pragma once
// Moves its object by the pointer's displacement while the pointer is held: the press may be
// anywhere on the screen except on the interface, and the object keeps its offset from the
// pointer. Switching the component off freezes the object where it is.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class DragObject2 : public vel::Component {
public:
    vel::Vector2 firstPoint;  ///< screen position where the press began
    vel::Vector3 oldPos;      ///< world position of the object when the press began
    bool isPressed = false;

    void Update() override;
};
