/*
 * Binds Light's fields to their data keys and derives the fallback direction by rotating forward.
 */
#include "platform/Presentation/Light.h"

#include "platform/Math/Quaternion.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<Light> lightType("Light", 0, [](auto& t) {
    // The key is "lightType" because "type" already names the component in the data.
    t.Field("lightType", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
});

}  // namespace

Vector3 Light::DefaultDirection() {
    return (Quaternion::Euler(50, -30, 0) * Vector3::forward).normalized();
}
