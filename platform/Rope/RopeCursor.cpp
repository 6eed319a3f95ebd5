// RopeCursor: length changes through the solver core.
#include "platform/Rope/RopeCursor.h"

#include "platform/Core/Log.h"
#include "platform/Rope/Rope.h"
#include "platform/Rope/RopeSolver.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<RopeCursor> registration("RopeCursor", 0, [](auto& t) {
    t.Field("rope", &RopeCursor::rope);
});
}  // namespace

Rope* RopeCursor::ResolvedRope() const {
    // A reference that was set is final: if its rope is gone, no search replaces it.
    if (rope.WasSet()) return rope.TryGet();
    if (Rope* r = GetComponentInParent<Rope>()) return r;
    return GetComponentInChildren<Rope>(true);
}

// A missing rope is reported once per cursor through warned_, but a length the core refuses is
// reported on each call. The isCreated() test also guarantees that r->solver() is not null below.
bool RopeCursor::ChangeLength(float length) {
    Rope* r = ResolvedRope();
    if (!r || !r->isCreated()) {
        if (!warned_) {
            Debug::LogWarning("RopeCursor '" + name() + "': no simulated rope to change");
            warned_ = true;
        }
        return false;
    }
    RopeSolverCore& core = r->solver()->core();
    if (!core.SetRopeLength(r->ropeId(), length)) {
        Debug::LogWarning("RopeCursor '" + name() + "': " + core.LastError());
        return false;
    }
    return true;
}
