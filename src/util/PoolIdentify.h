#pragma once
// Carried by every copy a Pool makes, so that the copy can be told apart from another pool's.
#include "platform/core/Component.h"

class Pool;

class PoolIdentify : public vel::Component {
public:
    /// The pool that made this copy; null once that pool is gone. Not an editor field: a clone of a
    /// copy made outside the pool belongs to no pool.
    Pool* pool = nullptr;
};
