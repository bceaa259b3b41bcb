#pragma once
// Integers that never sit in memory as their plain value, so a memory scanner cannot find a coin
// count by searching for it. They read and write as ordinary integers and are stored as plain
// numbers (Get/Set for the JSON layer).
#include <cstdint>
#include <type_traits>

namespace vel {

/// A fresh random mask; every write of a masked integer draws a new one.
std::uint64_t NewIntegerMask();

template <class T>
class MaskedInt {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    using Bits = std::make_unsigned_t<T>;

public:
    MaskedInt() { Set(T{0}); }
    MaskedInt(T value) { Set(value); }  // NOLINT: reads and writes as an ordinary integer
    MaskedInt(const MaskedInt& other) { Set(other.Get()); }
    MaskedInt& operator=(const MaskedInt& other) {
        Set(other.Get());
        return *this;
    }
    MaskedInt& operator=(T value) {
        Set(value);
        return *this;
    }

    T Get() const { return static_cast<T>(static_cast<Bits>(masked_ ^ mask_)); }
    void Set(T value) {
        mask_ = static_cast<Bits>(NewIntegerMask());
        masked_ = static_cast<Bits>(static_cast<Bits>(value) ^ mask_);
    }
    /// Comparisons and arithmetic go through the plain value.
    operator T() const { return Get(); }  // NOLINT: implicit on purpose

    // Arithmetic wraps like the unsigned type, so an overflow is defined rather than undefined.
    MaskedInt& operator+=(T n) { return Apply(static_cast<Bits>(static_cast<Bits>(Get()) + static_cast<Bits>(n))); }
    MaskedInt& operator-=(T n) { return Apply(static_cast<Bits>(static_cast<Bits>(Get()) - static_cast<Bits>(n))); }
    MaskedInt& operator*=(T n) { return Apply(static_cast<Bits>(static_cast<Bits>(Get()) * static_cast<Bits>(n))); }
    MaskedInt& operator/=(T n) { return *this = static_cast<T>(Get() / n); }
    MaskedInt& operator%=(T n) { return *this = static_cast<T>(Get() % n); }
    MaskedInt& operator++() { return *this += T{1}; }
    MaskedInt& operator--() { return *this -= T{1}; }
    T operator++(int) {
        T old = Get();
        ++*this;
        return old;
    }
    T operator--(int) {
        T old = Get();
        --*this;
        return old;
    }

private:
    MaskedInt& Apply(Bits bits) {
        Set(static_cast<T>(bits));
        return *this;
    }

    Bits masked_ = 0;
    Bits mask_ = 0;
};

using MaskedInt32 = MaskedInt<std::int32_t>;
using MaskedInt64 = MaskedInt<std::int64_t>;

}  // namespace vel
