#pragma once
// Says when the last copy of a callback's captures goes: hold one in a shared_ptr captured by the
// callback, and the flag turns true when the callback and every copy of it are gone.
namespace vel::test {

struct LifetimeProbe {
    explicit LifetimeProbe(bool* flag) : gone(flag) {}
    LifetimeProbe(const LifetimeProbe&) = delete;
    ~LifetimeProbe() { *gone = true; }
    bool* gone;
};

}  // namespace vel::test
