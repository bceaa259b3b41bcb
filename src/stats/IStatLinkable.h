#pragma once

class StatLinker;

/// A stat that adds values derived from other stats. Linkers are owned by the caller.
class IStatLinkable {
public:
    virtual ~IStatLinkable() = default;
    virtual float StatLinkerValue() const = 0;
    /// False when the linker is refused (it would make the stat depend on itself).
    virtual bool AddLinker(StatLinker& linker) = 0;
    virtual void RemoveLinker(StatLinker& linker) = 0;
    virtual void ClearLinkers() = 0;
    virtual void UpdateLinkers() = 0;
};
