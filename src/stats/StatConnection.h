#pragma once
// A subscription to a StatEvent that ends when it is destroyed.
#include <memory>

/// The event's side of one subscription; the event owns it, connections only watch it.
struct StatSlotBase {
    bool connected = true;
    virtual ~StatSlotBase() = default;
};

/// Move-only. Destroying or disconnecting it unsubscribes the handler, so whoever holds the
/// connection is never called after it is gone. Safe to outlive the event.
class StatConnection {
public:
    StatConnection() = default;
    explicit StatConnection(std::weak_ptr<StatSlotBase> slot) : slot_(std::move(slot)) {}
    ~StatConnection() { Disconnect(); }

    StatConnection(StatConnection&& other) noexcept = default;
    StatConnection& operator=(StatConnection&& other) noexcept;
    StatConnection(const StatConnection&) = delete;
    StatConnection& operator=(const StatConnection&) = delete;

    void Disconnect();
    /// False once disconnected, and once the event it belonged to is destroyed.
    bool Connected() const;

private:
    std::weak_ptr<StatSlotBase> slot_;
};
