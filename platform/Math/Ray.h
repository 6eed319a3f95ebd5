// Half-line with an origin and a unit direction (picking, raycasts).
#pragma once

#include <ostream>
#include <string>

#include "platform/Math/Vector3.h"

struct Ray {
    Vector3 origin;
    // Unit length when built by the constructor. A zero (or shorter than 1e-5) direction stays
    // zero, so GetPoint returns the origin and no raycast hits. Assigning the member directly
    // skips the normalisation.
    Vector3 direction;

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    // The point `distance` units along the ray (negative goes behind the origin).
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const {
        return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString();
    }
    friend std::ostream& operator<<(std::ostream& os, const Ray& r) { return os << r.ToString(); }
};
