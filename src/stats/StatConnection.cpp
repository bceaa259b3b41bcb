/*
 * Ends subscriptions by clearing the shared slot's connected flag; the event drops such slots at
 * its next Subscribe or Raise.
 */
#include "stats/StatConnection.h"

StatConnection& StatConnection::operator=(StatConnection&& other) noexcept {
    if (this != &other) {
        Disconnect();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

void StatConnection::Disconnect() {
    if (auto slot = slot_.lock()) slot->connected = false;
    slot_.reset();
}

bool StatConnection::Connected() const {
    auto slot = slot_.lock();
    return slot && slot->connected;
}
