/*
 * Defines the shared shape colour, initially white, and registers it for resetting.
 */
#include "platform/Core/Gizmos.h"

#include "platform/Core/RunState.h"

Color Gizmos::color = Color::white;

namespace {
const RunStatics resets{Gizmos::color};
}  // namespace
