// Hierarchy: a counter of structural changes to the scene graph, so that a component can keep the
// result of a tree search (the solvers below it, the rope above it) until the tree changes.
#pragma once

#include <cstdint>

// Structure means who is whose parent, the order of children and which components each object
// has. Active and enabled flags are not structure: a cache keeps inactive results too and filters
// them when it is read. The engine calls Changed() after every structural change, one call per
// site: a parent set (Transform::SetParent), a sibling order changed (SetSiblingIndex), a component
// added (GameObject::Attach, which AddComponent, scene loads and copies go through), a component
// destroyed, a tree of objects destroyed.
class Hierarchy {
public:
    // Equal values mean no structural change in between. 0 is never a version, so a cache can
    // start out stamped 0 to mean "not found yet".
    static std::uint64_t version() { return version_; }
    static void Changed() { ++version_; }
    // The same for the flags that structure leaves out: an object activated or deactivated, a
    // component enabled or disabled (each call site when the flag really changes).
    static std::uint64_t toggles() { return toggles_; }
    static void Toggled() { ++toggles_; }

private:
    // Never reset, unlike run-state statics: like instance ids, a value from an earlier run must
    // not match a later one.
    static inline std::uint64_t version_ = 1;
    static inline std::uint64_t toggles_ = 1;
};
